#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# How much of game/ the fuzz corpus and a soak reach: builds the targets with clang's
# source coverage, replays the corpus `make fuzz` grew (build-fuzz/corpus) and runs a
# soak, then prints llvm-cov's report for game/.
#   fuzz/coverage.sh [EVENTS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
events=${1:-1000000}
build=$root/build-cov
corpus=$root/build-fuzz/corpus
grep -qsx "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$build/CMakeCache.txt" || rm -rf "$build"
(cd "$root" && cmake --preset coverage >/dev/null && cmake --build --preset coverage -j "$(nproc)" >/dev/null)
rm -rf "$build/profiles"
mkdir -p "$build/profiles"
for t in play editor check; do
    LLVM_PROFILE_FILE="$build/profiles/$t.profraw" "$build/bin/fuzz_$t" "$corpus/$t" 2>/dev/null
done
LLVM_PROFILE_FILE="$build/profiles/soak.profraw" "$build/bin/kemuret-soak" --events "$events" --seed 1 \
    "$root"/worlds/game.dat
llvm-profdata merge -o "$build/all.profdata" "$build"/profiles/*.profraw
llvm-cov report "$build/bin/fuzz_play" -object "$build/bin/fuzz_editor" -object "$build/bin/fuzz_check" \
    -object "$build/bin/kemuret-soak" -instr-profile="$build/all.profdata" "$root"/game/*.cpp "$root"/game/*.h
