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

set(unformatted "")
foreach(source IN LISTS sources)
  execute_process(
    COMMAND "${CLANG_FORMAT}" --dry-run -Werror "${source}"
    WORKING_DIRECTORY "${SOURCE_DIR}"
    RESULT_VARIABLE result
    OUTPUT_QUIET ERROR_QUIET)
  if(NOT result EQUAL 0)
    list(APPEND unformatted "${source}")
  endif()
endforeach()

if(unformatted)
  list(JOIN unformatted "\n  " listed)
  message(FATAL_ERROR "Not formatted (run clang-format -i on them):\n  ${listed}")
endif()
list(LENGTH sources checked)
message(STATUS "${checked} sources formatted")
