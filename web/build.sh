#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web edition into build/web: the page, its script, the engine (WebAssembly),
# the pictures converted from assets/*.xpm and the shipped world files.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
out=build/web
tools=build/web-tools
# Debian's emscripten runs its JavaScript parts with node's modules from there.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Debian ships emscripten's system libraries prebuilt in a frozen cache that any user can read.
# Only where that one is missing does emscripten build them, once, into a cache of our own.
if [ ! -r /usr/share/emscripten/cache/sysroot_install.stamp ]; then
    export EM_CACHE="$root/build/web-cache"
    export EM_FROZEN_CACHE=""
fi

mkdir -p "$tools" "$out"
"${CXX:-c++}" -std=c++20 -O2 -Wall -Wextra -Wpedantic -I. web/tools/pictures.cpp -o "$tools/kemuret-web-pictures"
"$tools/kemuret-web-pictures" assets "$out/pictures.js.new"
mv "$out/pictures.js.new" "$out/pictures.js"

# A build folder that an older build.sh configured from web/ alone is configured again.
if [ -f build/web-build/CMakeCache.txt ] &&
    ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root" build/web-build/CMakeCache.txt; then
    rm -rf build/web-build
fi
cmake --preset web >/dev/null
cmake --build --preset web -j "${JOBS:-2}"

cp build/web-build/kemuret-engine.js build/web-build/kemuret-engine.wasm "$out/"
cp web/page/index.html web/page/page.js web/page/page.css "$out/"
mkdir -p "$out/worlds"
cp worlds/game.dat worlds/*.gam "$out/worlds/"
