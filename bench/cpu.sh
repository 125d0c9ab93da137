#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU of the game's window with 41 guards walking against a bare Qt window of the same size
# with an idle 100 ms timer, both at once on one Xvfb, as a ratio. A third window, the bare
# one repainting a single cell a tick, shows what any change on screen costs by itself.
#   bench/cpu.sh [SECONDS]      (default 30; builds what it needs into ./build)
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-30}
cmake --preset dev >/dev/null
cmake --build --preset dev --target kemuret-cpu-window >/dev/null

# An X server of our own: Xvfb picks a free display itself (-displayfd), and its process is
# the one measured, not some other Xvfb on the machine.
dir=$(mktemp -d)
game=""
bare=""
floor=""
stop() {
    for p in $game $bare $floor ${xvfb_pid:-}; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$dir"
}
trap stop EXIT
# shellcheck source=scripts/own-xvfb.sh
. scripts/own-xvfb.sh
own_xvfb "$dir" 1600x900
server=$xvfb_pid
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$dir}"

bin=./build/bin/kemuret-cpu-window
"$bin" game &
game=$!
"$bin" bare &
bare=$!
"$bin" floor &
floor=$!

# Time a process has run on a CPU, in nanoseconds (the scheduler's own count: finer than
# the clock ticks of /proc/PID/stat, which an idle window hardly uses up).
cputime() { awk '{ print $1 }' "/proc/$1/schedstat"; }

sleep 3 # start-up and the first paint are not what is measured
g0=$(cputime "$game")
b0=$(cputime "$bare")
f0=$(cputime "$floor")
x0=$(cputime "$server")
sleep "$seconds"
g1=$(cputime "$game")
b1=$(cputime "$bare")
f1=$(cputime "$floor")
x1=$(cputime "$server")

awk -v g=$((g1 - g0)) -v b=$((b1 - b0)) -v f=$((f1 - f0)) -v x=$((x1 - x0)) -v s="$seconds" 'BEGIN {
    gp = 100 * g / 1e9 / s; bp = 100 * b / 1e9 / s; fp = 100 * f / 1e9 / s; xp = 100 * x / 1e9 / s
    printf "game, 41 guards walking: %6.3f %% of one core\n", gp
    printf "bare window, idle timer: %6.3f %% of one core\n", bp
    printf "bare window, one cell:   %6.3f %% of one core (repaints 20 x 20 pixels a tick)\n", fp
    printf "X server (all three):    %6.3f %% of one core\n", xp
    if (b > 0) printf "ratio game / bare:       %6.2f   (one cell / bare: %.2f)\n", g / b, f / b
    else printf "ratio game / bare:       the bare window did not run at all; run longer\n"
}'
