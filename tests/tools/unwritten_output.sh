#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Output that cannot be written (a full disk) is an error of the tools: exit status 2 and a
# sentence on standard error, never a quiet 0.
# Usage: unwritten_output.sh KEMURET-CHECK KEMURET-SOLVE
set -u
check=$1 solve=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
worlds=$dir/w.gam
printf '4020005\r\n4020005\r\n' >"$worlds"  # the hero, a coin, the door: won in a few steps
failed=0
expect() {
    name=$1
    shift
    err=$("$@" 2>&1 >/dev/full)
    status=$?
    case "$status:$err" in
        2:*"Die Ausgabe ließ sich nicht schreiben"*) echo "ok: $name" ;;
        *) echo "FAILED: $name: status $status, said: $err"; failed=1 ;;
    esac
}
expect "check a file" "$check" "$worlds"
expect "check --help" "$check" --help
expect "solve a world" "$solve" --time 5 "$worlds" 1
expect "solve --help" "$solve" --help
expect "solve --report" "$solve" --report --time 1 "$worlds"
exit $failed
