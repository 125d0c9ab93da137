#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced: own_weston DIR WIDTH HEIGHT [WESTON OPTIONS...] starts Debian's weston as a window on the X server in
# DISPLAY (its x11 backend), so that a screenshot of that server is what the compositor
# shows. Its kiosk shell centres a window on the output and a window with a parent over that
# parent, as a desktop's shell does with a dialog; a window without one covers the output.
# The socket's name holds our process id, and the runtime folder is DIR/run: runs side by
# side never meet. Exports XDG_RUNTIME_DIR and WAYLAND_DISPLAY; leaves weston's process id in
# weston_pid and its X window in weston_window; its log is DIR/weston.log.
own_weston() {
    XDG_RUNTIME_DIR=$1/run
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR
    WAYLAND_DISPLAY=kemuret-test-$$
    weston_dir=$1
    weston_width=$2
    weston_height=$3
    shift 3
    weston --backend=x11-backend.so --shell=kiosk-shell.so --socket="$WAYLAND_DISPLAY" \
        --width="$weston_width" --height="$weston_height" --idle-time=0 --no-config "$@" >"$weston_dir/weston.log" 2>&1 &
    weston_pid=$!
    weston_window=""
    weston_wait=0
    until [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && [ -n "$weston_window" ]; do
        weston_wait=$((weston_wait + 1))
        if [ $weston_wait -gt 200 ] || ! kill -0 "$weston_pid" 2>/dev/null; then
            echo "weston did not start:"
            cat "$weston_dir/weston.log"
            return 1
        fi
        sleep 0.05
        weston_window=$(xwininfo -root -children 2>/dev/null | awk '/"Weston Compositor/ {print $1; exit}')
    done
    export WAYLAND_DISPLAY
}
