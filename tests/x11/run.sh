#!/bin/sh
# Runs a test program on the X server that xvfb-run started: "bare" as it is, "openbox" with
# openbox managing the windows (frames, placement policy), as on a desktop.
set -eu
wm=$1
shift
if [ "$wm" = bare ]; then
    exec "$@"
fi
command -v openbox >/dev/null || { echo "openbox is not installed"; exit 1; }
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
# Wait until openbox manages the screen (it announces itself on the root window).
i=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    i=$((i + 1))
    if [ $i -gt 100 ]; then
        echo "openbox did not start"
        kill "$wm_pid" 2>/dev/null || true
        exit 1
    fi
    sleep 0.05
done
rc=0
"$@" || rc=$?
kill "$wm_pid" 2>/dev/null || true
wait "$wm_pid" 2>/dev/null || true
exit $rc
