# Checks the includes of every source and header under a source folder against the level table (see
# KorvuLevels.cmake). The build runs it before compiling; the level tests run it on fixture trees.
#   cmake -DKORVU_SOURCE_ROOT=src -DKORVU_LEVEL_TABLE=docs/ARCHITECTURE.md -P cmake/CheckLevels.cmake
# Exits with an error, after a "FILE:LINE: error: ..." line per broken rule, when any include breaks one.
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED KORVU_SOURCE_ROOT OR NOT DEFINED KORVU_LEVEL_TABLE)
  message(FATAL_ERROR "usage: cmake -DKORVU_SOURCE_ROOT=DIR -DKORVU_LEVEL_TABLE=FILE -P CheckLevels.cmake")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/KorvuLevels.cmake)
korvu_check_levels("${KORVU_SOURCE_ROOT}" "${KORVU_LEVEL_TABLE}")
