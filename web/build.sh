#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web edition into build/web: the page, its scripts, the engine (WebAssembly),
# the pictures converted from assets/*.xpm, the app's icons made from the game's window icon,
# the shipped world files, and last the service worker that keeps all of them for offline play.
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

# Only what this build makes: the worker keeps every file found here.
rm -rf "$out"
mkdir -p "$tools" "$out"
"${CXX:-c++}" -std=c++20 -O2 -Wall -Wextra -Wpedantic -I. web/tools/pictures.cpp -o "$tools/kemuret-web-pictures"
"$tools/kemuret-web-pictures" assets "$out/pictures.js.new"
mv "$out/pictures.js.new" "$out/pictures.js"
"${CXX:-c++}" -std=c++20 -O2 -Wall -Wextra -Wpedantic -I. web/tools/icons.cpp -o "$tools/kemuret-web-icons" -lz
"$tools/kemuret-web-icons" assets/pyramid_icon.xpm "$out" 192 512

emcmake cmake -S web -B build/web-build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/web-build -j "${JOBS:-2}"

cp build/web-build/kemuret-engine.js build/web-build/kemuret-engine.wasm "$out/"
cp web/page/index.html web/page/page.js web/page/page.css "$out/"
cp web/page/fit.js web/page/touch.js web/page/offline.js web/page/manifest.webmanifest "$out/"
mkdir -p "$out/worlds"
cp worlds/game.dat worlds/*.gam "$out/worlds/"
# After every other file: the worker lists what the build holds.
sh web/tools/offline.sh "$out"
