# Fails when a C++ source of the project differs from what clang-format makes
# of it (.clang-format at the root). Run by ctest as clang_format:
#   cmake -DSOURCE_DIR=<root> -DCLANG_FORMAT=<program> -P CheckFormat.cmake
# The include-order check's fixture tree is left as written.
if(NOT SOURCE_DIR OR NOT CLANG_FORMAT)
  message(FATAL_ERROR "CheckFormat.cmake needs SOURCE_DIR and CLANG_FORMAT")
endif()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
  "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
list(FILTER sources EXCLUDE REGEX "^(build|tests/cmake/data)/")

# One run over every file; its complaints name the files.
execute_process(
  COMMAND "${CLANG_FORMAT}" --dry-run -Werror ${sources}
  WORKING_DIRECTORY "${SOURCE_DIR}"
  RESULT_VARIABLE result
  OUTPUT_QUIET
  ERROR_VARIABLE complaints)
set(unformatted "")
if(NOT result EQUAL 0)
  string(REGEX MATCHALL "[^\n:]+:[0-9]+:[0-9]+: error" lines "${complaints}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error$" "" file "${line}")
    list(APPEND unformatted "${file}")
  endforeach()
  list(REMOVE_DUPLICATES unformatted)
  if(NOT unformatted)
    message(FATAL_ERROR "clang-format failed:\n${complaints}")
  endif()
endif()

if(unformatted)
  list(JOIN unformatted "\n  " listed)
  message(FATAL_ERROR "Not formatted (run clang-format -i on them):\n  ${listed}")
endif()
list(LENGTH sources checked)
message(STATUS "${checked} sources formatted")
