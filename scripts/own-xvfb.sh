#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced: own_xvfb DIR SIZE [XVFB OPTIONS...] starts an X server of our own that picks a free
# display itself (-displayfd), so runs side by side never meet, waits until it is up and
# exports DISPLAY. Its process id is in xvfb_pid; its log is DIR/xvfb.log.
own_xvfb() {
    xvfb_dir=$1
    xvfb_size=$2
    shift 2
    Xvfb -displayfd 3 -screen 0 "${xvfb_size}x24" -nolisten tcp "$@" 3>"$xvfb_dir/display" \
        >"$xvfb_dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    xvfb_wait=0
    until [ -s "$xvfb_dir/display" ]; do
        xvfb_wait=$((xvfb_wait + 1))
        if [ $xvfb_wait -gt 200 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
            echo "Xvfb did not start:"
            cat "$xvfb_dir/xvfb.log"
            return 1
        fi
        sleep 0.05
    done
    DISPLAY=:$(head -n 1 "$xvfb_dir/display")
    export DISPLAY
}
