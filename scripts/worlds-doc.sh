#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the table of figures in docs/worlds.md from the tools, so that it cannot go stale:
# kemuret-solve --report (fewest ticks, closeness, first steps, forgiveness of the fastest win),
# the same with the recorded wins (their forgiveness), --replay of a hero who never moves, and
# the cells of every world. Names and what a world teaches stay as the table has them.
#   scripts/worlds-doc.sh [WORLDS [WINS [MARKDOWN]]]   (make docs)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
worlds=${1:-$root/worlds/game.dat}
wins=${2:-$root/worlds/game.wins}
doc=${3:-$root/docs/worlds.md}
solve=$root/build/bin/kemuret-solve
[ -x "$solve" ] || { echo "build first: make build" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The report lines of every world: "n ticks steps near1 near2 near3 first lost late early plan".
report() {
    "$solve" --report "$@" "$worlds" 2>/dev/null |
        awk '$1 ~ /^[0-9]+$/ && $2 == "gewonnen" {
                 printf "%s", $1; for (i = 3; i <= 10; i++) printf " %s", $i
                 # The three shares: "97 %" or "-" when a win has no slip of that kind.
                 for (i = 11; i < NF - 1; i++) if ($i == "-") printf " -"; else { printf " %s%%", $i; i++ }
                 printf "\n" }' || true
}
report >"$work/fastest"
report --wins "$wins" >"$work/recorded"

# Per world: soldiers, coins, the tick a hero who never moves is caught at, the recording's ticks.
idle=$(awk 'BEGIN { for (i = 0; i < 2000; i++) printf "." }')
n=0
lines=$(tr '\r' '\n' <"$worlds" | grep -v '^$')
while IFS= read -r line; do
    n=$((n + 1))
    soldiers=$(printf '%s' "$line" | cut -c1-300 | tr -cd '6' | wc -c)
    coins=$(printf '%s' "$line" | cut -c1-300 | tr -cd '2' | wc -c)
    caught=$("$solve" --replay "$idle" "$worlds" "$n" 2>/dev/null |
        sed -n 's/^ein Leben verloren bei Zeichen \([0-9]*\)$/\1/p')
    recorded=$(tr '\r' '\n' <"$wins" | grep -v '^$' | sed -n "${n}p" | tr -cd '.' | wc -c)
    echo "$n $soldiers $coins ${caught:-–} $recorded"
done >"$work/cells" <<EOF
$lines
EOF

# The new table between its two marks; everything else of the page as it was.
awk -v fastest="$work/fastest" -v recorded="$work/recorded" -v cells="$work/cells" '
function pct(s) { return s == "-" ? "–" : s }
BEGIN {
    while ((getline l < fastest) > 0) { split(l, f, " "); fast[f[1]] = l }
    while ((getline l < recorded) > 0) { split(l, f, " "); rec[f[1]] = l }
    while ((getline l < cells) > 0) { split(l, f, " "); cell[f[1]] = l }
}
/^<!-- figures: make docs writes them -->$/ { print; inside = 1; next }
/^<!-- end of figures -->$/ {
    print "| World | Name | What it teaches | Soldiers | Coins | Idle hero caught at tick | Fewest ticks | Steps | Ticks with a soldier within 1 / 2 / 3 cells ahead | First steps (lost) | Its slips that still win: later / earlier / then winnable | Recorded win at 5 steps/s | Its slips that still win: later / earlier / then winnable |"
    print "|---:|---|---|---:|---:|---:|---:|---:|---|---|---|---|---|"
    for (w = 1; w in cell; w++) {
        split(cell[w], c, " "); split(fast[w], f, " "); split(rec[w], r, " ")
        printf "| %d | %s | %s | %d | %d | %s | %s | %s | %s / %s / %s | %s (%s) | %s / %s / %s | %d ticks, %.1f s | %s / %s / %s |\n",
            w, name[w], teach[w], c[2], c[3], c[4], f[2], f[3], f[4], f[5], f[6], f[7], f[8],
            pct(f[10]), pct(f[11]), pct(f[12]), c[5], c[5] / 10, pct(r[10]), pct(r[11]), pct(r[12])
    }
    inside = 0
    print
    next
}
inside && /^\| *[0-9]+ *\|/ {
    split($0, col, "|"); w = col[2] + 0
    name[w] = col[3]; teach[w] = col[4]; gsub(/^ +| +$/, "", name[w]); gsub(/^ +| +$/, "", teach[w])
    next
}
inside { next }
{ print }
' "$doc" >"$work/doc"
cat "$work/doc" >"$doc"
echo "$doc"
