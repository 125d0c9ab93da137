#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/screenshot.png from the real program: builds it, starts it under Xvfb in worlds/,
# chooses "Neu" (F1) and grabs the window once world 1 is on the screen.
# SCALE=2 scripts/screenshot.sh OUT.png grabs it at QT_SCALE_FACTOR=2 instead.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
out=${1:-docs/screenshot.png}
scale=${SCALE:-1}
make build
bin="$root/build/bin"

tmp=$(mktemp -d)
xvfb=""
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 2048x1536x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
i=0
while [ ! -s "$tmp/display" ]; do
    i=$((i + 1))
    [ $i -le 100 ] || { cat "$tmp/xvfb.log" >&2; echo "screenshot: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
DISPLAY=:$(cat "$tmp/display")
export DISPLAY

(cd worlds && exec env -u QT_QPA_PLATFORM QT_SCALE_FACTOR="$scale" "$bin/kemuret") >"$tmp/game.log" 2>&1 &
game=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name "Der Tempel des Kemuret" | head -n 1) \
    || { cat "$tmp/game.log" >&2; echo "screenshot: no game window" >&2; exit 1; }
xdotool windowfocus --sync "$win"
xdotool key F1
# Wait until world 1 is really drawn; then the window alone, without time stamps in the PNG.
i=0
until { sleep 0.3; import -window root "$tmp/screen.png"
        "$bin/kemuret-shotcheck" --scale "$scale" "$tmp/screen.png" worlds/game.dat >/dev/null 2>&1; }; do
    i=$((i + 1))
    [ $i -lt 10 ] || { echo "screenshot: world 1 did not appear" >&2; exit 1; }
done
mkdir -p "$(dirname "$out")"
import -window "$win" -strip -define png:exclude-chunks=date,time "$out"
echo "screenshot: $out ($(file -b "$out" | cut -d, -f2 | tr -d ' '))"
