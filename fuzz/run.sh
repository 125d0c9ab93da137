#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target for SECONDS seconds, side by side, on a corpus seeded from the
# shipped worlds and fuzz/seeds, then the soak for EVENTS events. Any finding fails.
#   fuzz/run.sh [BUILD [SECONDS [EVENTS]]]        (make fuzz FUZZ_SECONDS=... SOAK_EVENTS=...)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-fuzz}" && pwd)
seconds=${2:-60}
events=${3:-1000000}
seed=${SOAK_SEED:-$(date +%s)}
corpus=$build/corpus
findings=$build/findings
mkdir -p "$findings"

# The seeds: the hand-made ones, and every shipped world file, as it is for the checker,
# behind a header of events (play) or edits (editor) for the others.
for t in play editor check; do
    mkdir -p "$corpus/$t"
    cp "$root"/fuzz/seeds/$t/* "$corpus/$t/"
done
while read -r shipped; do
    f=$root/worlds/$shipped
    name=shipped-$shipped
    cp "$f" "$corpus/check/$name"
    { printf '\000\100'; printf '\001\001\002\002\004\004\003\003\000\000\004\004\001\002\003\000%.0s' 1 2 3 4; cat "$f"; } \
        >"$corpus/play/$name"
    { printf '\000\010'; printf '\000\001\001\005\001\006\002\000\007\001\003\000\005\000\010\000'; cat "$f"; } \
        >"$corpus/editor/$name"
done <"$root/worlds/shipped.txt"

status=0
pids=""
for t in play editor check; do
    "$build/bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/$t-" "$corpus/$t" >"$build/fuzz_$t.log" 2>&1 &
    pids="$pids $!"
done
for pid in $pids; do
    wait "$pid" || status=1
done
for t in play editor check; do
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz_$t.log")
    cov=$(grep -o 'cov: [0-9]*' "$build/fuzz_$t.log" | tail -1)
    echo "fuzz_$t: ${runs:-?} executions in ${seconds} s, $cov edges, corpus $(find "$corpus/$t" -type f | wc -l) inputs"
    if grep -q -E 'ERROR: (AddressSanitizer|libFuzzer)|runtime error:|deadly signal' "$build/fuzz_$t.log"; then
        echo "fuzz_$t: FINDING, see $build/fuzz_$t.log and $findings/" >&2
        grep -E -A12 'ERROR:|runtime error:' "$build/fuzz_$t.log" | head -40 >&2
        status=1
    fi
done

set --
while read -r shipped; do
    set -- "$@" "$root/worlds/$shipped"
done <"$root/worlds/shipped.txt"
"$build/bin/kemuret-soak" --events "$events" --seed "$seed" "$@" || status=1
exit $status
