# Fails when a source file of a folder whose families run in a world reads the
# program's clock (`VideoTimer::videoTimer` or the global `videoTimer`) instead
# of the clock of the world it runs in (ARCHITECTURE.md, "The world's clock").
#
#   cmake [-DSOURCE_DIR=<folder holding the subsystem folders>] -P scripts/check-world-clock.cmake
#
# The faders are driven by the screens and the game loop paces the program's
# frames: both keep the program's clock.

cmake_minimum_required(VERSION 3.20)

set(ORVEX_WORLD_FOLDERS effects worldbase weapons ground player enemies pickups bosses placement map game)
set(ORVEX_PROGRAM_CLOCK_FILES effects/Fader.h effects/Fader.cpp effects/FaderList.h effects/FaderList.cpp
    game/GameLoop.cpp)

if(NOT DEFINED SOURCE_DIR)
  set(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../src")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
if(NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "No source folder at ${SOURCE_DIR}")
endif()

set(problems "")
set(checked 0)
foreach(folder IN LISTS ORVEX_WORLD_FOLDERS)
  file(GLOB files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  list(SORT files)
  foreach(file IN LISTS files)
    if(file IN_LIST ORVEX_PROGRAM_CLOCK_FILES)
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "VideoTimer::videoTimer|(^|[^A-Za-z0-9_>.:])videoTimer\\.")
    foreach(line IN LISTS lines)
      string(REPLACE ";" "" line "${line}")
      string(STRIP "${line}" line)
      list(APPEND problems "${file} reads the program's clock: ${line}")
    endforeach()
  endforeach()
endforeach()

if(problems)
  foreach(problem IN LISTS problems)
    message(STATUS "world clock check: ${problem}")
  endforeach()
  list(LENGTH problems count)
  message(FATAL_ERROR "world clock check: ${count} read(s) of the program's clock in the world's families")
endif()
message(STATUS "world clock check: ${checked} files of the world's families read no clock but their world's")
