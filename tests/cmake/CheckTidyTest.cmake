# Runs the tidy check on a small tree with known findings, through a compile
# database that lists all but the fuzz source, and expects it to fail naming
# exactly those, each once: not what the configuration leaves out.
cmake_minimum_required(VERSION 3.25)

set(build "${WORK_DIR}/tidy_fixture")
file(REMOVE_RECURSE "${build}")
set(entries "")
foreach(source base/Planted.cpp tests/PlantedTest.cpp)
  list(APPEND entries "{\"directory\": \"${build}\", \"file\": \"${FIXTURE_DIR}/${source}\",
    \"command\": \"c++ -std=c++20 -c ${FIXTURE_DIR}/${source}\"}")
endforeach()
list(JOIN entries ",\n" entries)
file(WRITE "${build}/compile_commands.json" "[\n${entries}\n]\n")

execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURE_DIR} -DBUILD_DIR=${build}
          -DRUN_CLANG_TIDY=${RUN_CLANG_TIDY} -DCLANG_TIDY=${CLANG_TIDY} -DJOBS=2
          -P ${CHECK_SCRIPT}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(report "${out}${err}")

if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with findings:\n${report}")
endif()

foreach(expected
    "base/Planted.h:12:20: error: 'text' used after it was moved [bugprone-use-after-move"
    "fuzz/PlantedFuzz.cpp:8:23: error: local copy 'copy' of the variable 'text' is never modified; consider avoiding the copy [performance-unnecessary-copy-initialization"
    "2 finding(s)")
  string(FIND "${report}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing from the report: ${expected}\nreport:\n${report}")
  endif()
endforeach()
foreach(left_out "swappable" "PlantedTest.cpp")
  string(FIND "${report}" "${left_out}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "named though it is left out: ${left_out}\nreport:\n${report}")
  endif()
endforeach()
message(STATUS "the check names every finding and nothing else")
