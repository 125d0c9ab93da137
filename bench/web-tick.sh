#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The web edition's figures in one run: a 41-guard tick as WebAssembly under node against the
# same source built natively, as a ratio; the page's weight without the world files and the
# source archive, which the page only links; and the CPU of Chromium while 41 guards walk on
# the page, against a bare page (bench/web-cpu.py).
set -eu
cd "$(dirname "$0")/.."
native=$(./build/bin/kemuret-tick-bench | sed -n 's/^tick_ns //p')
wasm=$(node build/web-build/kemuret-tick-bench.js | sed -n 's/^tick_ns //p')
awk -v n="$native" -v w="$wasm" -v v="$(node --version)" 'BEGIN {
    printf "41-guard tick: native %.0f ns, WebAssembly (node %s) %.0f ns: %.2f times the native time\n", n, v, w, w / n }'
bytes=$(find build/web -path build/web/worlds -prune -o -name "*.tar.gz" -prune -o -type f -exec cat {} + | wc -c)
awk -v b="$bytes" 'BEGIN { printf "page weight without world files: %d bytes (%.0f KiB)\n", b, b / 1024 }'
find build/web -path build/web/worlds -prune -o -name "*.tar.gz" -prune -o -type f -printf '  %-24f %8s bytes\n' | sort
# The page in headless Chromium: 41 guards walking against a bare page, as a ratio.
/usr/bin/python3 bench/web-cpu.py build/web
