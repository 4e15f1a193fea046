# Fails when a source file of src/ includes a header of a folder in a higher
# layer than its own (ARCHITECTURE.md says why the layers are what they are).
#
#   cmake [-DSOURCE_DIR=<folder holding the subsystem folders>] -P scripts/check-layers.cmake
#
# Includes are by bare name, so a header is found by its file name among all
# subsystem folders. Both forms are read: every subsystem folder (and src/
# itself) is an include path, so `#include <General.h>` reaches the game's
# header as surely as `#include "General.h"`. An angle-bracket include is the
# game's when its bare name is a game header's, or when its path names a file
# under src/ (`<shell/General.h>`); a system header (<vector>, <SDL.h>,
# <sys/stat.h>, <GL/gl.h>) is neither and is left alone, even where a game
# header shares the last part of its path. A folder missing from the table
# below fails the check too: a new folder must be given its layer.

# Lowest first. Folders on one line share a layer and may include each other.
set(ORVEX_LAYERS
  "platform"
  "foundation"
  "graphics"
  "display"
  "audio"
  "effects"
  "worldbase"
  "weapons"
  "player"
  "enemies"
  "pickups"
  "ground"
  "bosses"
  "placement"
  "map"
  "scenario"
  "game"
  "screens"
  "shell")

if(NOT DEFINED SOURCE_DIR)
  set(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../src")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
if(NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "No source folder at ${SOURCE_DIR}")
endif()

set(index 0)
foreach(layer IN LISTS ORVEX_LAYERS)
  string(REPLACE " " ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    set("LAYER_${folder}" ${index})
  endforeach()
  math(EXPR index "${index} + 1")
endforeach()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.hpp" "${SOURCE_DIR}/*.cpp")
list(SORT files)

set(problems "")
# Which folder each header lives in.
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  get_filename_component(name "${file}" NAME)
  if(folder STREQUAL name)
    continue() # a file directly in src/ belongs to no layer
  endif()
  if(NOT DEFINED "LAYER_${folder}")
    list(APPEND problems "folder ${folder}/ has no layer in scripts/check-layers.cmake")
    set("LAYER_${folder}" 0)
  endif()
  if(file MATCHES "\\.cpp$")
    continue() # a source file is never included: only headers need a home
  endif()
  if(DEFINED "HOME_${name}" AND NOT "${HOME_${name}}" STREQUAL folder)
    list(APPEND problems "${name} exists in both ${HOME_${name}} and ${folder}: includes by bare name are ambiguous")
  endif()
  set("HOME_${name}" "${folder}")
endforeach()
list(REMOVE_DUPLICATES problems)

set(checked 0)
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  get_filename_component(name "${file}" NAME)
  if(folder STREQUAL name)
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*(\"[^\"]+\"|<[^>]+>)")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">].*$" "\\1;\\2" parts "${line}")
    list(GET parts 0 opening)
    list(GET parts 1 path)
    get_filename_component(included "${path}" NAME)
    if(NOT DEFINED "HOME_${included}")
      continue() # not a header of the game (a generated or system one)
    endif()
    if(opening STREQUAL "<")
      # By bare name, or by a path that is the game's own under src/.
      if(NOT path STREQUAL included AND NOT EXISTS "${SOURCE_DIR}/${path}")
        continue()
      endif()
      set(shown "<${path}>")
    else()
      set(shown "${included}")
    endif()
    set(target "${HOME_${included}}")
    math(EXPR checked "${checked} + 1")
    if(LAYER_${target} GREATER LAYER_${folder})
      list(APPEND problems
        "${folder}/${name} includes ${shown} of ${target}, a higher layer (${LAYER_${folder}} < ${LAYER_${target}})")
    endif()
  endforeach()
endforeach()

if(problems)
  foreach(problem IN LISTS problems)
    message(STATUS "layer check: ${problem}")
  endforeach()
  list(LENGTH problems count)
  message(FATAL_ERROR "layer check: ${count} problem(s) with the layer order")
endif()
message(STATUS "layer check: ${checked} includes between game headers follow the layer order")
