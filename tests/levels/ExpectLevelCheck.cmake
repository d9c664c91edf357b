# Runs the level check (cmake/CheckLevels.cmake) on the fixture tree CASE/src with the project's level table
# and compares the "error:" lines it prints with CASE/expected-errors.txt, paths written from the fixture
# (src/...) and the project (docs/...). Without that file the tree must pass: no error, exit status 0.
#   cmake -DCASE=tests/levels/bad-include -DPROJECT=. -P tests/levels/ExpectLevelCheck.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${CMAKE_COMMAND}" "-DKORVU_SOURCE_ROOT=${CASE}/src"
                        "-DKORVU_LEVEL_TABLE=${PROJECT}/docs/ARCHITECTURE.md" -P "${PROJECT}/cmake/CheckLevels.cmake"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(output "${out}${err}")
string(REPLACE "${CASE}/src" "src" output "${output}")
string(REPLACE "${PROJECT}/" "" output "${output}")
string(REGEX MATCHALL "[^\n]*: error: [^\n]*" errors "${output}")
list(JOIN errors "\n" errors)

set(expected "")
if(EXISTS "${CASE}/expected-errors.txt")
  file(READ "${CASE}/expected-errors.txt" expected)
  string(STRIP "${expected}" expected)
endif()

if(expected STREQUAL "")
  if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "the check failed on a tree that keeps the levels (exit ${status}):\n${output}")
  endif()
else()
  if(status EQUAL 0)
    message(FATAL_ERROR "the check passed a tree that breaks the levels:\n${output}")
  endif()
  if(NOT errors STREQUAL expected)
    message(FATAL_ERROR "the check's errors differ.\nexpected:\n${expected}\ngot:\n${errors}\nwhole output:\n${output}")
  endif()
endif()
