#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on an X server of its own: "bare" as it is, "openbox" with openbox
# managing the windows (frames, placement policy), as on a desktop. Xvfb chooses a free display
# itself (-displayfd), so test runs side by side never pick the same one.
set -eu
wm=$1
shift
dir=$(mktemp -d)
wm_pid=""
stop() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$dir"
}
trap stop EXIT
# shellcheck source=scripts/own-xvfb.sh
. "$(dirname "$0")/../../scripts/own-xvfb.sh"
own_xvfb "$dir" 1024x768
if [ "$wm" = openbox ]; then
    command -v openbox >/dev/null || { echo "openbox is not installed"; exit 1; }
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    # Wait until openbox manages the screen (it announces itself on the root window).
    i=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        i=$((i + 1))
        if [ $i -gt 100 ]; then
            echo "openbox did not start"
            exit 1
        fi
        sleep 0.05
    done
fi
"$@"
