#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web edition into build/web: the page, its modules, the engine (WebAssembly),
# the pictures converted from assets/*.xpm, the look of the windows (game/look) as the page's
# data, the app's manifest with icons made from the game's window icon, the shipped world files
# (worlds/shipped.txt), and last the service worker that keeps all of them for offline play.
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
# The tools are native programs, whatever compiler emscripten brings.
cmake -S web/tools -B "$tools" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$tools" -j "${JOBS:-2}"
"$tools/kemuret-web-pictures" assets "$out/pictures.js.new"
mv "$out/pictures.js.new" "$out/pictures.js"
"$tools/kemuret-web-look" "$out/look.js.new"
mv "$out/look.js.new" "$out/look.js"
"$tools/kemuret-web-icons" assets/pyramid_icon.xpm "$out" 192 512

# A build folder that an older build.sh configured from web/ alone is configured again.
if [ -f build/web-build/CMakeCache.txt ] &&
    ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root" build/web-build/CMakeCache.txt; then
    rm -rf build/web-build
fi
cmake --preset web >/dev/null
cmake --build --preset web -j "${JOBS:-2}"

cp build/web-build/kemuret-engine.js build/web-build/kemuret-engine.wasm "$out/"
"${CXX:-c++}" -std=c++20 -O2 -Wall -Wextra -Wpedantic -I. web/tools/notice.cpp -o "$tools/kemuret-web-notice"
"$tools/kemuret-web-notice" >"$tools/notice.html"
# The page with the licence notice in the desktop game's words.
sed -e "/<!-- licence notice -->/{r $tools/notice.html" -e 'd;}' web/page/index.html >"$out/index.html.new"
grep -q "$(sed -n 1p "$tools/notice.html")" "$out/index.html.new"
mv "$out/index.html.new" "$out/index.html"
# The modules; the service worker is written last, with the list of the build's files.
for module in web/page/*.js; do
    [ "$module" = web/page/sw.js ] || cp "$module" "$out/"
done
cp web/page/page.css web/page/manifest.webmanifest "$out/"
# The solver's module and its worker, beside the page's modules (and so kept offline too).
cp build/web-build/kemuret-solver.js build/web-build/kemuret-solver.wasm "$out/"
cp web/worker/solve.js "$out/solve-worker.js"
# The source beside the page: the tracked files of this tree as they are now.
archive=$("$tools/kemuret-web-notice" --archive)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # A tracked file deleted in the tree is not there to archive.
    # shellcheck disable=SC2016 # the inner shell expands them
    git ls-files -z | xargs -0 sh -c 'for f; do if [ -e "$f" ]; then printf "%s\0" "$f"; fi; done' sh >"$tools/files"
else
    find . -path ./build -prune -o -path './build-*' -prune -o -type f -print0 >"$tools/files"
fi
tar --null -T "$tools/files" --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 \
    --transform 's|^\./||;s|^|kemuret/|' -cf - | gzip -9n >"$out/$archive.new"
mv "$out/$archive.new" "$out/$archive"
# The shipped worlds and nothing else: a world left from an earlier build goes.
rm -rf "$out/worlds"
mkdir -p "$out/worlds"
while read -r name; do
    cp "worlds/$name" "$out/worlds/"
done <worlds/shipped.txt
# After every other file: the worker lists what the build holds for playing offline; the source
# archive only the network serves.
sh web/tools/offline.sh "$out" "$archive"
