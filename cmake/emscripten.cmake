# SPDX-License-Identifier: GPL-3.0-or-later
# The web preset's toolchain: emscripten's own, from EMSCRIPTEN_ROOT or where Debian installs it,
# and node to run what it builds (as emcmake would set them).
if(DEFINED ENV{EMSCRIPTEN_ROOT})
  set(KEMURET_EMSCRIPTEN_ROOT $ENV{EMSCRIPTEN_ROOT})
else()
  set(KEMURET_EMSCRIPTEN_ROOT /usr/share/emscripten)
endif()
if(NOT EXISTS ${KEMURET_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
  message(FATAL_ERROR "emscripten not found in ${KEMURET_EMSCRIPTEN_ROOT} (scripts/deps.sh installs it)")
endif()
find_program(KEMURET_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KEMURET_NODE} CACHE FILEPATH "runs what emscripten builds")
include(${KEMURET_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
