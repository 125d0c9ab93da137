#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web edition into build/web: the page, its modules, the engine (WebAssembly),
# the pictures converted from assets/*.xpm, the look of the windows (game/look) as the page's
# data, and the shipped world files (worlds/shipped.txt).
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
# The tools are native programs, whatever compiler emscripten brings.
cmake -S web/tools -B "$tools" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$tools" -j "${JOBS:-2}"
"$tools/kemuret-web-pictures" assets "$out/pictures.js.new"
mv "$out/pictures.js.new" "$out/pictures.js"
"$tools/kemuret-web-look" "$out/look.js.new"
mv "$out/look.js.new" "$out/look.js"

emcmake cmake -S web -B build/web-build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/web-build -j "${JOBS:-2}"

cp build/web-build/kemuret-engine.js build/web-build/kemuret-engine.wasm "$out/"
# The page was one script before it became modules: no stale copy of it stays.
rm -f "$out/page.js"
cp web/page/index.html web/page/*.js web/page/page.css "$out/"
rm -rf "$out/worlds"
mkdir -p "$out/worlds"
while IFS= read -r name; do
    cp "worlds/$name" "$out/worlds/"
done <worlds/shipped.txt
