#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/difficulty-chart.sh on reports of its own (a stand-in kemuret-solve), its plot read
# from a stand-in gnuplot: the axis runs to the file's last world even when that one is not
# won, a series is in the legend only with bars, and the labels are English.
set -eu
chart=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() {
    echo "difficulty-chart: $*"
    [ -f "$dir/plot" ] && sed 's/^/  plot | /' "$dir/plot"
    exit 1
}
mkdir "$dir/bin"
cat >"$dir/bin/gnuplot" <<'GNUPLOT'
#!/bin/sh
cat >"$PLOT_LOG"
GNUPLOT
cat >"$dir/solve" <<'SOLVE'
#!/bin/sh
cat "$REPORT"
SOLVE
chmod +x "$dir/bin/gnuplot" "$dir/solve"
export PLOT_LOG="$dir/plot" KEMURET_SOLVE="$dir/solve" PATH="$dir/bin:$PATH"
header='Welt Urteil          Ticks Schritte Nah1 Nah2 Nah3 Erste Verloren Offen  Spät  Früh  Plan  Zustände   Sek.'
chart_of() {
    printf '%s\n' "$header" "$@" >"$dir/report"
    REPORT="$dir/report" sh "$chart" "$dir/w.gam" "$dir/out.png" >/dev/null || fail "the script failed"
}
entries() {
    grep '^plot' "$dir/plot" | grep -o 'title "[^"]*"' | sed 's/title //' | tr '\n' ' '
}

# Every world won and proven, the last of five not won: no light series, the axis to 5.
chart_of \
    '   1 gewonnen           24        43    0    0    0     3        0     0  97 %  97 %  97 %       143   0.00' \
    '   2 gewonnen           28        49    0    0    1     1        0     0  77 %  74 %  82 %       381   0.00' \
    '   3 gewonnen           23        41    0    0    2     3        0     0  87 %  85 %  89 %       536   0.00' \
    '   4 gewonnen           21        37    0    0    0     1        0     0  77 %  80 %  85 %       231   0.00' \
    '   5 verloren            -         -    -    -    -     2        2     0     -     -     -       289   0.00'
[ "$(entries)" = '"fewest ticks to win" "ticks with a soldier within 3 cells ahead" ' ] \
    || fail "legend with all proven: $(entries)"
grep -q 'set xrange \[0.4:5 + 0.6\]' "$dir/plot" || fail "the axis does not end at world 5"
if ! grep -q 'set title "Difficulty: w.gam"' "$dir/plot" || ! grep -q 'set xlabel "World"' "$dir/plot"; then
    fail "not labelled in English"
fi
if grep -q -i -e 'Welt' -e 'Sieg' -e 'Wächter' "$dir/plot"; then fail "German labels"; fi

# A win not proven shortest: its series appears; none proven: the dark one goes.
chart_of \
    '   1 gewonnen           24        43    0    0    0     3        0     0  97 %  97 %  97 %       143   0.00' \
    '   2 gewonnen           59*      113    1    5    6     1        0     0  89 %  90 %  90 %    785102   3.09'
[ "$(entries)" = '"fewest ticks to win" "best win found (shorter ones not ruled out)" "ticks with a soldier within 3 cells ahead" ' ] \
    || fail "legend with one unproven: $(entries)"
grep -q 'set xrange \[0.4:2 + 0.6\]' "$dir/plot" || fail "the axis does not end at world 2"
chart_of '   1 gewonnen           59*      113    1    5    6     1        0     0  89 %  90 %  90 %    785102   3.09'
[ "$(entries)" = '"best win found (shorter ones not ruled out)" "ticks with a soldier within 3 cells ahead" ' ] \
    || fail "legend with none proven: $(entries)"
echo "difficulty-chart: the axis to the last world, a legend entry only with bars, English labels"
