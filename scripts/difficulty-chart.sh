#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the difficulty curve of a world file from kemuret-solve --report with gnuplot:
# the fewest ticks to win each world (light bars where shorter wins were not ruled out) and
# the ticks that win spends with a soldier within 3 cells straight ahead.
#   scripts/difficulty-chart.sh [WORLDS [PNG]]     (defaults: worlds/game.dat, docs/difficulty.png)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
worlds=${1:-$root/worlds/game.dat}
png=${2:-$root/docs/difficulty.png}
solve=$root/build/bin/kemuret-solve
[ -x "$solve" ] || { echo "build first: make build" >&2; exit 2; }
command -v gnuplot >/dev/null || { echo "gnuplot is missing: scripts/deps.sh installs it" >&2; exit 2; }
table=$(mktemp)
trap 'rm -f "$table"' EXIT
# Report lines of won worlds: world, ticks, proven (1/0), ticks with a soldier within 3 cells.
"$solve" --report "$worlds" 2>/dev/null |
    awk '$2 == "gewonnen" { t = $3; p = 1; if (t ~ /\*$/) { p = 0; sub(/\*$/, "", t) }; print $1, t, p, $7 }' >"$table" || true
[ -s "$table" ] || { echo "no won world in $worlds" >&2; exit 1; }
gnuplot <<PLOT
set terminal pngcairo size 760,380 font "DejaVu Sans,10" background "#ffffff"
set output "$png"
set title "Schwierigkeit: $(basename "$worlds")"
set xlabel "Welt"
set ylabel "Ticks"
set style fill solid 0.8 border -1
set boxwidth 0.7
set xtics 1
set xrange [0.4:]
set offsets 0, 0.6, 0, 0
set yrange [0:*]
set key top left
set grid ytics
plot "$table" using 1:(\$3 == 1 ? \$2 : 1/0) with boxes lc rgb "#b8860b" title "wenigste Ticks bis zum Sieg", \
     "$table" using 1:(\$3 == 0 ? \$2 : 1/0) with boxes lc rgb "#e8d8a0" title "bester gefundener Sieg (kürzere nicht ausgeschlossen)", \
     "$table" using 1:4 with linespoints lw 2 pt 7 lc rgb "#b22222" title "Ticks mit einem Wächter bis 3 Felder vor dem Helden"
PLOT
echo "$png"
