#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the manual page's example of kemuret-solve as it is written there, on the shipped
# worlds: the shortest win of world 3, then its frames, which must end with the win.
#   solve_example.sh MANPAGE BINDIR WORLDSDIR
set -eu
page=$1
bin=$2
worlds=$3
script=$(awk '/^Find the shortest win/ { on = 1 } on && /^\.EX$/ { code = 1; next } code && /^\.EE$/ { exit }
              code { print }' "$page" | sed -e 's/\\-/-/g' -e "s|@KEMURET_DATA_DIR@|$worlds|g")
[ -n "$script" ] || { echo "no example in $page" >&2; exit 1; }
out=$(PATH="$bin:$PATH" sh -c "$script")
printf '%s\n' "$out" | tail -n 3
[ "$(printf '%s\n' "$out" | tail -n 1)" = gewonnen ] || { echo "the example does not end with the win" >&2; exit 1; }
