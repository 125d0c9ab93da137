#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# tests/own-home.sh: the command gets fresh folders of its own, not the caller's; its exit
# status comes through; what it leaves in its temporary folder fails it; nothing stays.
set -eu
own_home=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() {
    echo "own-home: $*"
    exit 1
}
mkdir "$dir/tmp"
export TMPDIR="$dir/tmp"

# The folders as the command sees them, each written to.
sh "$own_home" sh -c '
    for v in HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_RUNTIME_DIR TMPDIR; do
        eval "d=\$$v"
        [ -d "$d" ] && [ -z "$(ls -A "$d")" ] || { echo "$v=$d is not a fresh folder"; exit 9; }
        echo "$v=$d"
    done
    mkdir -p "$XDG_CONFIG_HOME/QtProject" && echo x >"$XDG_CONFIG_HOME/QtProject.conf"' >"$dir/seen" ||
    fail "a well-behaved command failed: $(cat "$dir/seen")"
[ "$(sed 's/=.*//' "$dir/seen" | tr '\n' ' ')" = \
  "HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_RUNTIME_DIR TMPDIR " ] ||
    fail "not every folder: $(cat "$dir/seen")"
[ "$(sed 's/^[^=]*=//' "$dir/seen" | sort -u | wc -l)" -eq 7 ] || fail "folders shared: $(cat "$dir/seen")"
while IFS='=' read -r name path; do
    case $path in "$dir"/tmp/kemuret-test-*/*) ;; *) fail "$name=$path is not below a folder of its own" ;; esac
    [ ! -e "$path" ] || fail "$name=$path was not removed"
done <"$dir/seen"
[ -z "$(ls -A "$dir/tmp")" ] || fail "left in the caller's temporary folder: $(ls -A "$dir/tmp")"

# The exit status passes through.
status=0
sh "$own_home" sh -c 'exit 3' || status=$?
[ "$status" -eq 3 ] || fail "exit 3 came out as $status"

# A file left in the temporary folder fails a test that passed, and is named.
status=0
sh "$own_home" sh -c 'mktemp "$TMPDIR/test_x-XXXXXX" >/dev/null; mkdir "$TMPDIR/test_y-1"' >"$dir/out" || status=$?
[ "$status" -ne 0 ] || fail "a leftover passed"
if ! grep -q "test_x-" "$dir/out" || ! grep -q "test_y-1" "$dir/out"; then
    fail "the leftovers are not named: $(cat "$dir/out")"
fi
[ -z "$(ls -A "$dir/tmp")" ] || fail "the leftovers stayed: $(ls -A "$dir/tmp")"
# Ended by a signal (ctest's or a user's): the test ends first, then its folders go, even
# when it writes on its way out.
cat >"$dir/slow-to-end" <<'TEST'
trap 'sleep 0.3; touch "$TMPDIR/late" "$HOME/late"; exit 1' TERM
touch "$TMPDIR/started"
while :; do sleep 0.05; done
TEST
sh "$own_home" sh "$dir/slow-to-end" &
runner=$!
i=0
until [ -n "$(find "$dir/tmp" -name started)" ]; do
    i=$((i + 1))
    [ $i -lt 100 ] || fail "the slow test did not start"
    sleep 0.05
done
kill "$runner"
status=0
wait "$runner" || status=$?
[ "$status" -eq 143 ] || fail "ended by TERM, the exit status is $status"
[ -z "$(ls -A "$dir/tmp")" ] || fail "left after TERM: $(find "$dir/tmp")"
echo "own-home: fresh folders of its own, the exit status, leftovers named and removed, also after TERM"
