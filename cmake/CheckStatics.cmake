# Fails on mutable process-wide storage outside the owned process state:
# namespace-scope and class-static variables, function-local statics and
# thread-locals that the compiler had to place in writable memory. Reading the
# built archives' symbol tables sees exactly what the compiler kept mutable
# (constants and constexpr tables land in read-only sections and never show),
# and also catches references bound at start-up, which static storage would
# otherwise read before they are bound.
#
# Run as: cmake -DOBJDUMP=<objdump> -DCXXFILT=<c++filt> -DARCHIVES="<a|b|...>" -DALLOWED=<file>
#           -P CheckStatics.cmake
# The allow-list holds one regular expression per line (a demangled symbol
# name), each after a comment that says why it may stay; "#" starts a comment.

cmake_minimum_required(VERSION 3.25)

foreach(var OBJDUMP CXXFILT ARCHIVES ALLOWED)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

string(REPLACE "|" ";" ARCHIVES "${ARCHIVES}")
file(STRINGS "${ALLOWED}" allow_lines)
set(allowed "")
foreach(line IN LISTS allow_lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  list(APPEND allowed "${line}")
endforeach()

set(found "")
set(seen "")
foreach(archive IN LISTS ARCHIVES)
  execute_process(COMMAND ${OBJDUMP} -t -C -w "${archive}"
    OUTPUT_VARIABLE table RESULT_VARIABLE result ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${archive}: ${err}")
  endif()
  string(REPLACE ";" "\\;" table "${table}")
  string(REPLACE "\n" ";" table "${table}")
  set(object "")
  foreach(line IN LISTS table)
    if(line MATCHES "^(.+\\.o):[ \t]+file format")
      set(object "${CMAKE_MATCH_1}")
      continue()
    endif()
    # address, seven flag characters (O: an object; thread-locals have
    # none), section, size, then the name.
    if(NOT line MATCHES "^[0-9a-f]+ (.......) (\\.[^ \t]+)\t[0-9a-f]+ (.+)$")
      continue()
    endif()
    set(flags "${CMAKE_MATCH_1}")
    set(section "${CMAKE_MATCH_2}")
    set(name "${CMAKE_MATCH_3}")
    if(NOT flags MATCHES "O" AND NOT section MATCHES "^\\.t(bss|data)")
      continue()
    endif()
    string(REGEX REPLACE "^\\.hidden " "" name "${name}")
    # clang's optimiser splits a static of internal linkage into one symbol
    # per field (name.0, name.1, ...), which objdump leaves mangled: it is
    # still the one static, under its own name.
    if(name MATCHES "^(_Z[^.]+)\\.[0-9]+$")
      execute_process(COMMAND ${CXXFILT} "${CMAKE_MATCH_1}" OUTPUT_VARIABLE name
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
    if(NOT section MATCHES "^\\.(bss|data|tbss|tdata)(\\.|$)" OR section MATCHES "^\\.data\\.rel\\.ro")
      continue()
    endif()
    # The compiler's and the runtime's own: initialisation guards, unwinding
    # references, the standard library's inline state.
    if(name MATCHES "^(guard variable for |DW\\.ref\\.|std::|__)")
      continue()
    endif()
    set(ok FALSE)
    foreach(pattern IN LISTS allowed)
      if(name MATCHES "${pattern}")
        set(ok TRUE)
        break()
      endif()
    endforeach()
    if(NOT ok AND NOT name IN_LIST seen)
      list(APPEND seen "${name}")
      get_filename_component(archive_name "${archive}" NAME)
      list(APPEND found "${name}  [${archive_name}(${object})]")
    endif()
  endforeach()
endforeach()

list(LENGTH found count)
if(count GREATER 0)
  list(JOIN found "\n  " listing)
  message(FATAL_ERROR
    "mutable static storage outside the process state (move it into a ProcessData, "
    "make it constexpr, or add it to ${ALLOWED} with the reason):\n  ${listing}\n"
    "${count} mutable static(s)")
endif()
message(STATUS "no mutable static storage outside the process state")
