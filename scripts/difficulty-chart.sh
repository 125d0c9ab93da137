#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the difficulty curve of a world file from kemuret-solve --report with gnuplot, labelled
# in English as docs/worlds.md:
# the fewest ticks to win each world (light bars where shorter wins were not ruled out) and
# the ticks that win spends with a soldier within 3 cells straight ahead.
#   scripts/difficulty-chart.sh [WORLDS [PNG]]     (defaults: worlds/game.dat, docs/difficulty.png)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
worlds=${1:-$root/worlds/game.dat}
png=${2:-$root/docs/difficulty.png}
solve=${KEMURET_SOLVE:-$root/build/bin/kemuret-solve}
[ -x "$solve" ] || { echo "build first: make build" >&2; exit 2; }
command -v gnuplot >/dev/null || { echo "gnuplot is missing: scripts/deps.sh installs it" >&2; exit 2; }
report=$(mktemp)
table=$(mktemp)
trap 'rm -f "$report" "$table"' EXIT
"$solve" --report "$worlds" >"$report" 2>/dev/null || true
# The axis runs from world 1 to the file's last world, won or not.
last=$(awk '$1 ~ /^[0-9]+$/ && $1 + 0 > n { n = $1 + 0 } END { print n + 0 }' "$report")
# Report lines of won worlds: world, ticks, proven (1/0), ticks with a soldier within 3 cells.
awk '$2 == "gewonnen" { t = $3; p = 1; if (t ~ /\*$/) { p = 0; sub(/\*$/, "", t) }; print $1, t, p, $7 }' \
    "$report" >"$table"
[ -s "$table" ] || { echo "no won world in $worlds" >&2; exit 1; }
# A series is in the legend only where it has bars.
series=""
if awk '$3 == 1 { found = 1 } END { exit !found }' "$table"; then
    series="$series \"$table\" using 1:(\$3 == 1 ? \$2 : 1/0) with boxes lc rgb \"#b8860b\" title \"fewest ticks to win\","
fi
if awk '$3 == 0 { found = 1 } END { exit !found }' "$table"; then
    series="$series \"$table\" using 1:(\$3 == 0 ? \$2 : 1/0) with boxes lc rgb \"#e8d8a0\" title \"best win found (shorter ones not ruled out)\","
fi
series="$series \"$table\" using 1:4 with linespoints lw 2 pt 7 lc rgb \"#b22222\" title \"ticks with a soldier within 3 cells ahead\""
# In English, as docs/worlds.md around it.
gnuplot <<PLOT
set terminal pngcairo size 760,380 font "DejaVu Sans,10" background "#ffffff"
set output "$png"
set title "Difficulty: $(basename "$worlds")"
set xlabel "World"
set ylabel "Ticks"
set style fill solid 0.8 border -1
set boxwidth 0.7
set xtics 1
set xrange [0.4:$last + 0.6]
set yrange [0:*]
set key top left
set grid ytics
plot $series
PLOT
echo "$png"
