# Runs the check for mutable statics on a small library with known ones and
# expects it to fail naming exactly those: not the constants, not the name
# its allow-list lets stay.
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${OBJDUMP} -DCXXFILT=${CXXFILT} -DARCHIVES=${ARCHIVE}
          -DALLOWED=${ALLOWED} -P ${CHECK_SCRIPT}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(report "${out}${err}")

if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a library with mutable statics:\n${report}")
endif()

foreach(name "planted::counter" "planted::Holder::kept" "planted::perThread"
             "planted::onFirstUse()::made" "planted::boundAtStartUp" "5 mutable static(s)")
  string(FIND "${report}" "${name}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing from the report: ${name}\nreport:\n${report}")
  endif()
endforeach()
foreach(name "allowedCounter" "allowedPieces" "TABLE" "LIMIT" "NAME")
  string(FIND "${report}" "${name}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "named though it may stay: ${name}\nreport:\n${report}")
  endif()
endforeach()
message(STATUS "the check names every mutable static and nothing else")
