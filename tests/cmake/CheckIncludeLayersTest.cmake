# Runs the include-order check on a small tree with known wrong-way includes
# and expects it to fail naming exactly those, file and line.
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURE_DIR} -P ${CHECK_SCRIPT}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(report "${out}${err}")

if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with wrong-way includes:\n${report}")
endif()

set(expected
  "emulator/core/DrawsDirectly.cpp:2: includes <GL/gl.h> outside platform/gl"
  "emulator/core/Upward.h:4: emulator/core includes \"emulator/host/Emulator.h\" (emulator/host)"
  "emulator/profile/lcdui/Sideways.cpp:2: emulator/profile includes \"toolkit/Resource.h\" (toolkit)"
  "platform/window/Direct.cpp:1: includes <SDL.h> outside platform/sdl"
  "toolkit/Above.cpp:2: toolkit includes \"game/Zavrosk.h\" (game)"
  "5 wrong-way include(s)")
foreach(line IN LISTS expected)
  string(FIND "${report}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing from the report: ${line}\nreport:\n${report}")
  endif()
endforeach()
message(STATUS "the check names every wrong-way include and nothing else")
