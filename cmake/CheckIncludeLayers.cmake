# Checks every #include "..." of the source tree against the layer order:
#   game -> toolkit -> emulator/profile -> emulator/core -> platform -> base
# emulator/host is reached only from apps/, tests/ and bench/; m3g uses
# emulator/profile and below; only platform/sdl includes SDL headers (and
# the bare SDL program a benchmark measures the game against), only
# platform/gl includes the OpenGL and EGL headers, and only
# apps/, tests/ and bench/ pick a backend (platform/sdl, platform/null).
# tools/ stand apart: they use base and platform only, and only their tests
# include them.
#
# Run as: cmake -DSOURCE_DIR=<root> -P CheckIncludeLayers.cmake
# Fails naming file:line of every wrong-way include.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

# The layer of a path relative to the root (a file or an included header).
function(layer_of path out)
  foreach(prefix emulator/core emulator/profile emulator/host platform/sdl platform/null)
    if(path MATCHES "^${prefix}/")
      set(${out} ${prefix} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  string(REGEX MATCH "^[^/]+" top "${path}")
  set(${out} ${top} PARENT_SCOPE)
endfunction()

# What each layer may include besides itself. Backends (platform/sdl,
# platform/null) are platform code that only apps/, tests/ and bench/ choose.
set(below_base "")
set(below_platform base)
set(below_platform/sdl platform base)
set(below_platform/null platform base)
set(below_emulator/core platform base)
set(below_emulator/profile emulator/core platform base)
set(below_m3g emulator/profile emulator/core platform base)
set(below_toolkit emulator/profile emulator/core platform base)
set(below_game toolkit m3g emulator/profile emulator/core platform base)
set(below_emulator/host emulator/profile emulator/core platform base m3g)
set(below_tools platform base)
set(below_apps game toolkit m3g emulator/host emulator/profile emulator/core platform/sdl
    platform/null platform base apps)
set(below_tests game toolkit m3g emulator/host emulator/profile emulator/core platform/sdl
    platform/null platform base apps tools tests)
set(below_bench game toolkit m3g emulator/host emulator/profile emulator/core platform/sdl
    platform/null platform base apps tests bench)
set(checked_layers base platform platform/sdl platform/null emulator/core emulator/profile
    emulator/host m3g toolkit game tools apps tests bench)

# System headers that one platform folder owns, pattern and folder alike.
set(owned_header_patterns "SDL[^>]*" "(GL|EGL|GLES[0-9]*)/[^>]*")
set(owned_header_folders platform/sdl platform/gl)
# Where else each may be included: a benchmark's reference program that
# measures SDL itself, bare.
set(owned_header_guests bench/game/BareSdlFrames.cpp -)

set(failures "")
foreach(top base platform emulator m3g toolkit game tools apps tests bench)
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${top}")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}"
       "${SOURCE_DIR}/${top}/*.h" "${SOURCE_DIR}/${top}/*.hpp" "${SOURCE_DIR}/${top}/*.cpp"
       "${SOURCE_DIR}/${top}/*.c" "${SOURCE_DIR}/${top}/*.inc")
  foreach(file IN LISTS files)
    if(file MATCHES "/data/")
      continue()
    endif()
    layer_of("${file}" from)
    if(NOT from IN_LIST checked_layers)
      list(APPEND failures "${file}: in no known layer")
      continue()
    endif()
    set(allowed ${from} ${below_${from}})
    file(STRINGS "${SOURCE_DIR}/${file}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      set(system_header FALSE)
      foreach(index RANGE 1)
        list(GET owned_header_patterns ${index} pattern)
        list(GET owned_header_folders ${index} owner)
        list(GET owned_header_guests ${index} guest)
        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<(${pattern})>")
          set(header "${CMAKE_MATCH_1}")
          if(NOT file MATCHES "^${owner}/" AND NOT file STREQUAL guest)
            list(APPEND failures "${file}:${number}: includes <${header}> outside ${owner}")
          endif()
          set(system_header TRUE)
          break()
        endif()
      endforeach()
      if(system_header)
        continue()
      endif()
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
        continue()
      endif()
      set(header "${CMAKE_MATCH_1}")
      if(NOT header MATCHES "/")
        # A header beside the file (generated or local); nothing to order.
        continue()
      endif()
      layer_of("${header}" to)
      if(NOT to IN_LIST allowed)
        list(APPEND failures "${file}:${number}: ${from} includes \"${header}\" (${to})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  foreach(failure IN LISTS failures)
    message(NOTICE "${failure}")
  endforeach()
  list(LENGTH failures count)
  message(FATAL_ERROR "${count} wrong-way include(s)")
endif()
message(STATUS "Every include follows the layer order")
