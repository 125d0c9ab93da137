#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# own-home.sh COMMAND...: runs a test with a home, settings, data, cache, runtime and temporary
# folder of its own and removes them afterwards, so that tests side by side never share Qt's
# settings (QtProject.conf holds the file dialog's history) or anything else, and the user's
# own stay untouched. What a test makes in its temporary folder it removes itself: anything
# left there fails the test.
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/kemuret-test-XXXXXX") || exit 1
trap 'rm -rf "$root"' EXIT
for d in home config data cache state runtime tmp; do
    mkdir -m 700 "$root/$d" || exit 1
done
HOME=$root/home
XDG_CONFIG_HOME=$root/config
XDG_DATA_HOME=$root/data
XDG_CACHE_HOME=$root/cache
XDG_STATE_HOME=$root/state
XDG_RUNTIME_DIR=$root/runtime
TMPDIR=$root/tmp
export HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_RUNTIME_DIR TMPDIR
# In the background, so that a signal to this script ends the test before its folders go.
"$@" &
test=$!
# shellcheck disable=SC2317 # called by the traps below
stop() {
    kill "$1" "$test" 2>/dev/null
    wait "$test"
    exit "$2"
}
trap 'stop -HUP 129' HUP
trap 'stop -INT 130' INT
trap 'stop -TERM 143' TERM
status=0
wait "$test" || status=$?
left=$(cd "$root/tmp" && ls -A)
if [ -n "$left" ]; then
    echo "own-home.sh: the test left this in its temporary folder:"
    printf '%s\n' "$left" | sed 's/^/  /'
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
