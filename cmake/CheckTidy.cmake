# Fails on any clang-tidy finding (.clang-tidy at the root, where every
# finding is an error) in the project's own sources: every file of the build's
# compile_commands.json under the project's folders, and the fuzz targets,
# which only the fuzz build compiles, checked here with the compile command of
# a test source. Run by ctest as clang_tidy:
#   cmake -DSOURCE_DIR=<root> -DBUILD_DIR=<build> -DRUN_CLANG_TIDY=<run-clang-tidy>
#         -DCLANG_TIDY=<clang-tidy> -DJOBS=<n> -P CheckTidy.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var SOURCE_DIR BUILD_DIR RUN_CLANG_TIDY CLANG_TIDY JOBS)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

set(folders apps base bench emulator fuzz game m3g platform tests toolkit tools)
string(REGEX REPLACE "([][.*+?^$(){}|\\\\])" "\\\\\\1" root_pattern "${SOURCE_DIR}")

# The build's database and an entry for each fuzz target's source, in a
# folder of its own.
file(READ "${BUILD_DIR}/compile_commands.json" database)
string(JSON count LENGTH "${database}")
set(suite_entry "")
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON file GET "${database}" ${index} file)
  if(file MATCHES "^${root_pattern}/tests/.*\\.cpp$")
    string(JSON suite_entry GET "${database}" ${index})
    set(suite_file "${file}")
    break()
  endif()
endforeach()
if(NOT suite_entry)
  message(FATAL_ERROR "${BUILD_DIR}/compile_commands.json compiles no test suite")
endif()
file(GLOB_RECURSE fuzz_sources "${SOURCE_DIR}/fuzz/*.cpp")
foreach(source IN LISTS fuzz_sources)
  string(REPLACE "${suite_file}" "${source}" entry "${suite_entry}")
  string(JSON database SET "${database}" ${count} "${entry}")
  math(EXPR count "${count} + 1")
endforeach()
set(tidy_dir "${BUILD_DIR}/clang-tidy")
file(WRITE "${tidy_dir}/compile_commands.json" "${database}")

list(JOIN folders "|" folder_pattern)
execute_process(
  COMMAND "${RUN_CLANG_TIDY}" -quiet -j ${JOBS} -clang-tidy-binary "${CLANG_TIDY}"
          -p "${tidy_dir}" "^${root_pattern}/(${folder_pattern})/"
  WORKING_DIRECTORY "${SOURCE_DIR}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(result EQUAL 0)
  message(STATUS "clang-tidy found nothing")
  return()
endif()

# The findings alone, each once (a header's are met from every source that
# includes it), without the colours run-clang-tidy always asks for.
string(ASCII 27 escape)
string(REGEX REPLACE "${escape}\\[[0-9;]*m" "" report "${out}${err}")
# Messages have semicolons of their own; they are set aside while the report
# is a list of lines.
set(semicolon "<semicolon>")
string(REPLACE ";" "${semicolon}" report "${report}")
string(REPLACE "\n" ";" report "${report}")
set(findings "")
foreach(line IN LISTS report)
  # A file's name as the root names it, however it was included.
  if(line MATCHES "^([^ ].*)(:[0-9]+:[0-9]+: (error|warning): .*)$")
    set(finding "${CMAKE_MATCH_2}")
    get_filename_component(file "${CMAKE_MATCH_1}" ABSOLUTE)
    file(RELATIVE_PATH file "${SOURCE_DIR}" "${file}")
    list(APPEND findings "${file}${finding}")
  endif()
endforeach()
list(REMOVE_DUPLICATES findings)
if(NOT findings)
  string(REGEX REPLACE "${escape}\\[[0-9;]*m" "" whole "${out}${err}")
  message(FATAL_ERROR "clang-tidy failed:\n${whole}")
endif()
list(LENGTH findings found)
list(JOIN findings "\n  " listing)
string(REPLACE "${semicolon}" ";" listing "${listing}")
message(FATAL_ERROR "clang-tidy findings (fix them; clang-tidy -p ${tidy_dir} FILE shows "
                    "each in full):\n  ${listing}\n${found} finding(s)")
