# The levels of the code (rom/, gamedata/, demo/, session/, render/, ui/, cli/): a folder under src/ may
# include headers of its own folder and of the folders its row of the level table names, nothing else.
# What each target links already keeps Qt out of the lower levels; this check keeps an `#include "ui/..."`
# out of them too, which linking alone does not.
#
# The table is written once, in docs/ARCHITECTURE.md ("| level | folder | target | may include | ... |"),
# and read from there, so the documentation and the check cannot disagree. The check runs when CMake
# configures and again as a build step that every level's library depends on (korvu_add_level_check), so a
# new include fails the next build. cmake/CheckLevels.cmake runs it as a script.

# Reads the level table of `table_file`. Sets in the caller's scope:
#   KORVU_LEVEL_FOLDERS           the folders with a row (rom, gamedata, ...)
#   KORVU_LEVEL_<folder>_NAME     the row's level, as written in its first column ("1 ROM access")
#   KORVU_LEVEL_<folder>_USES     the folders it may include besides its own
# A table that cannot be read stops with a message naming the file and what is missing.
function(korvu_read_level_table table_file)
  if(NOT EXISTS "${table_file}")
    message(FATAL_ERROR "${table_file}: not found; the level table of the code is read from it")
  endif()
  file(READ "${table_file}" text)
  # Semicolons and brackets would split or join CMake list items; the level table has neither.
  string(REGEX REPLACE "[][;\\]" " " text "${text}")
  # The header row starts with "| level |"; the table runs until the first line not starting with "|".
  string(REGEX MATCH "\n\\|[ ]*level[ ]*\\|[^\n]*\n(\\|[^\n]*\n?)*" table "\n${text}")
  if(table STREQUAL "")
    message(FATAL_ERROR "${table_file}: no level table (a table whose header starts with \"| level |\")")
  endif()
  string(STRIP "${table}" table)
  string(REPLACE "\n" ";" rows "${table}")
  list(POP_FRONT rows header)
  string(REPLACE "|" ";" header_cells "${header}")
  set(folder_column -1)
  set(uses_column -1)
  set(column 0)
  foreach(cell IN LISTS header_cells)
    string(STRIP "${cell}" cell)
    if(cell STREQUAL "folder")
      set(folder_column ${column})
    elseif(cell STREQUAL "may include")
      set(uses_column ${column})
    endif()
    math(EXPR column "${column} + 1")
  endforeach()
  if(folder_column EQUAL -1 OR uses_column EQUAL -1)
    message(FATAL_ERROR "${table_file}: the level table has no \"folder\" or no \"may include\" column")
  endif()

  set(folders)
  foreach(row IN LISTS rows)
    if(row MATCHES "^\\|[ :|-]*$") # the |---|---| line under the header
      continue()
    endif()
    string(REPLACE "|" ";" cells "${row}")
    list(LENGTH cells cell_count)
    if(cell_count LESS_EQUAL uses_column)
      message(FATAL_ERROR "${table_file}: level table row \"${row}\" has too few columns")
    endif()
    list(GET cells 1 level)
    list(GET cells ${folder_column} folder_cell)
    list(GET cells ${uses_column} uses_cell)
    if(NOT folder_cell MATCHES "^[ ]*`src/([A-Za-z0-9_]+)/`[ ]*$")
      message(FATAL_ERROR "${table_file}: level table row \"${row}\": the folder is not written as `src/NAME/`")
    endif()
    set(folder "${CMAKE_MATCH_1}")
    string(STRIP "${level}" level)
    string(REGEX MATCHALL "`[A-Za-z0-9_]+/`" uses "${uses_cell}")
    list(TRANSFORM uses REPLACE "^`([A-Za-z0-9_]+)/`$" "\\1")
    list(APPEND folders ${folder})
    set(KORVU_LEVEL_${folder}_NAME "${level}" PARENT_SCOPE)
    set(KORVU_LEVEL_${folder}_USES "${uses}" PARENT_SCOPE)
  endforeach()
  if(NOT folders)
    message(FATAL_ERROR "${table_file}: the level table has no rows")
  endif()
  set(KORVU_LEVEL_FOLDERS "${folders}" PARENT_SCOPE)
endfunction()

# The line number of the first line of `file` that holds `line_text`; 0 if none does.
function(_korvu_line_of file line_text out_var)
  file(READ "${file}" text)
  string(REGEX REPLACE "[][;\\]" " " text "${text}")
  string(REGEX REPLACE "[][;\\]" " " line_text "${line_text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line STREQUAL line_text)
      set(${out_var} ${number} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out_var} 0 PARENT_SCOPE)
endfunction()

# Checks every source and header under `src_root` against the level table of `table_file`. Each include
# that breaks a rule is printed as "FILE:LINE: error: ..." (the include and the rule it breaks), and the
# check then stops with an error; a folder without a row in the table is an error too.
function(korvu_check_levels src_root table_file)
  korvu_read_level_table("${table_file}")
  get_filename_component(src_root "${src_root}" ABSOLUTE)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE "${src_root}" "${src_root}/*")
  set(problems 0)
  foreach(folder IN LISTS entries)
    if(NOT IS_DIRECTORY "${src_root}/${folder}")
      continue()
    endif()
    if(NOT folder IN_LIST KORVU_LEVEL_FOLDERS)
      message(NOTICE "${src_root}/${folder}/: error: the folder has no row in the level table of ${table_file}")
      math(EXPR problems "${problems} + 1")
      continue()
    endif()
    set(allowed ${folder} ${KORVU_LEVEL_${folder}_USES})
    file(GLOB_RECURSE sources "${src_root}/${folder}/*.cpp" "${src_root}/${folder}/*.h")
    foreach(source IN LISTS sources)
      file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^\">]+[\">]")
      foreach(include_line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^\">]+)[\">].*$" "\\1" path "${include_line}")
        # "../ui/X.h" reaches another folder as surely as "ui/X.h": resolve a path with ".." in it, from
        # the including file's folder when it starts with "../" and from src/ otherwise (the folders have
        # no subfolders for "gamedata/../ui/X.h" to start from the file's own).
        string(REGEX REPLACE "^(\\./)+" "" path "${path}")
        if(path MATCHES "(^|/)\\.\\.(/|$)")
          get_filename_component(base "${source}" DIRECTORY)
          if(NOT path MATCHES "^\\.\\./")
            set(base "${src_root}")
          endif()
          get_filename_component(target "${base}/${path}" ABSOLUTE)
          string(FIND "${target}" "${src_root}/" at)
          if(NOT at EQUAL 0)
            continue()
          endif()
          string(LENGTH "${src_root}/" prefix)
          string(SUBSTRING "${target}" ${prefix} -1 path)
        endif()
        if(NOT path MATCHES "^([A-Za-z0-9_]+)/")
          continue() # a header beside the file, or a system or library header
        endif()
        set(included "${CMAKE_MATCH_1}")
        if(NOT included IN_LIST KORVU_LEVEL_FOLDERS OR included IN_LIST allowed)
          continue()
        endif()
        _korvu_line_of("${source}" "${include_line}" line)
        if(KORVU_LEVEL_${folder}_USES)
          list(JOIN KORVU_LEVEL_${folder}_USES "/, " uses)
          set(rule "may include only its own headers and ${uses}/")
        else()
          set(rule "may include only its own headers")
        endif()
        string(REGEX MATCH "#[ \t]*include[ \t]*[<\"][^\">]+[\">]" include_text "${include_line}")
        message(NOTICE "${source}:${line}: error: ${include_text} breaks the levels: ${folder}/ "
                       "(level ${KORVU_LEVEL_${folder}_NAME}) ${rule}, not ${included}/ "
                       "(level ${KORVU_LEVEL_${included}_NAME})")
        math(EXPR problems "${problems} + 1")
      endforeach()
    endforeach()
  endforeach()
  if(problems GREATER 0)
    message(FATAL_ERROR "${problems} include(s) or folder(s) break the levels of the code; the table of what "
                        "each folder may include is in ${table_file}")
  endif()
endfunction()

# The build step: the check again whenever a source, a header, the table or the check changes, before any
# level's library compiles. The remaining arguments are the libraries and programs built from src/ that wait
# for it (those not configured, such as the Qt ones without KORVU_BUILD_UI, are skipped).
function(korvu_add_level_check src_root table_file)
  set(stamp "${CMAKE_BINARY_DIR}/korvu_levels.stamp")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${src_root}/*.cpp" "${src_root}/*.h")
  add_custom_command(OUTPUT "${stamp}"
                     COMMAND "${CMAKE_COMMAND}" "-DKORVU_SOURCE_ROOT=${src_root}" "-DKORVU_LEVEL_TABLE=${table_file}"
                             -P "${PROJECT_SOURCE_DIR}/cmake/CheckLevels.cmake"
                     COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
                     DEPENDS ${sources} "${table_file}" "${PROJECT_SOURCE_DIR}/cmake/CheckLevels.cmake"
                             "${PROJECT_SOURCE_DIR}/cmake/KorvuLevels.cmake"
                     COMMENT "Checking that each folder of src/ includes only the levels below it"
                     VERBATIM)
  add_custom_target(korvu_levels DEPENDS "${stamp}")
  foreach(target IN LISTS ARGN)
    if(TARGET ${target})
      add_dependencies(${target} korvu_levels)
    endif()
  endforeach()
endfunction()
