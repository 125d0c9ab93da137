#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with its output in a log file and shows only what a user needs: nothing
# when it works, the log when it fails.
#   scripts/quietly.sh [--ctest] LOG WHAT COMMAND...   (WHAT: a few words for the progress line)
# With --ctest the command is a ctest run (with output on failure): a failure shows the failed
# tests with their output and ctest's summary, not the hundreds of tests that passed.
set -u
ctest=false
if [ "$1" = --ctest ]; then
    ctest=true
    shift
fi
log=$1
what=$2
shift 2
mkdir -p "$(dirname "$log")"
printf '%s ...\n' "$what"
# The make that called us would have every inner make print "Entering directory".
env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS "$@" >"$log" 2>&1
status=$?
[ "$status" -eq 0 ] && exit 0
if $ctest && grep -q '^[0-9]*% tests passed' "$log"; then
    # A result line starts each test's part of the log; a passed test's part is that line alone.
    awk '
        /^[0-9]+% tests passed/ { summary = 1 }
        summary { print; next }
        /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { shown = ($0 !~ / Passed +[0-9.]+ sec$/) }
        shown { print }
    ' "$log"
else
    cat "$log"
fi
printf '%s failed (exit %s); the whole output is in %s\n' "$what" "$status" "$log" >&2
exit "$status"
