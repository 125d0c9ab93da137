#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with its output in a log file and shows only what a user needs: nothing
# when it works, the log when it fails.
#   scripts/quietly.sh LOG WHAT COMMAND...   (WHAT: a few words for the progress line)
set -u
log=$1
what=$2
shift 2
mkdir -p "$(dirname "$log")"
printf '%s ...\n' "$what"
# The make that called us would have every inner make print "Entering directory".
env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS "$@" >"$log" 2>&1
status=$?
[ "$status" -eq 0 ] && exit 0
cat "$log"
printf '%s failed (exit %s); the output above is also in %s\n' "$what" "$status" "$log" >&2
exit "$status"
