#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The game on Wayland (QT_QPA_PLATFORM=wayland) under Debian's weston, seen through screenshots
# of the X server weston draws its output on: what the compositor shows, not what Qt painted.
#   compositor.sh field BIN_DIR WORLDS_DIR [SHOTS_DIR]: the same keys to the game on Wayland
#     and to the game on an X server of its own; after F1, after steps, with the pause plate
#     and after it, the compositor shows the window's panel as X shows it, pixel for pixel.
#   compositor.sh guards ...: a guard given on the command line walks where it is seen, and
#     never twice; while paused nothing changes, after P again the guard walks on.
#   compositor.sh editor ...: the editor (tests/wayland/test_wayland_windows.cpp) with
#     "Lösbar?" as a part of it, the field and "Lösbar?" both seen whole; then test-play's
#     field after a step, as Qt painted it.
#   compositor.sh zoom ...: --zoom 2 shows world 1 after F1, every picture pixel a 2 x 2 square.
#   compositor.sh scale ...: the same on an output of scale 2.
#   compositor.sh box ...: the question of F5 opens over the game window, as X shows it; the
#     game window still shows behind it.
# SHOTS_DIR keeps the screenshots.
set -eu
mode=$1
bin=$(cd "$2" && pwd)
worlds=$(cd "$3" && pwd)
here=$(dirname "$0")
dir=$(mktemp -d)
shots=${4:-$dir/shots}
mkdir -p "$shots" "$dir/x" "$dir/w"
pids=""
stop() {
    for p in $pids; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null
    rm -rf "$dir"
}
trap stop EXIT
fail() {
    echo "wayland $mode: $*"
    exit 1
}
unset QT_SCALE_FACTOR
# shellcheck source=scripts/own-xvfb.sh
. "$here/../../scripts/own-xvfb.sh"
# shellcheck source=tests/wayland/weston.sh
. "$here/weston.sh"

# The X server that weston shows its output on, and weston.
own_xvfb "$dir/w" 1280x1024 || fail "Xvfb did not start"
wdisplay=$DISPLAY
pids="$xvfb_pid"
if [ "$mode" = scale ]; then
    # An output of scale 2, as on a dense screen: weston's window shows it at twice the size.
    own_weston "$dir/w" 600 450 --scale=2 || fail "weston did not start"
else
    own_weston "$dir/w" 1200 900 || fail "weston did not start"
fi
pids="$weston_pid $pids"
xdotool windowfocus --sync "$weston_window"
# The pointer in the corner of the output, away from the windows it would cover.
xdotool mousemove --window "$weston_window" 1199 899

# wgame ARGS...: the game on Wayland in the worlds folder; returns once the compositor shows
# something new.
wgame() {
    wshot empty
    (cd "$worlds" && DISPLAY=$wdisplay QT_QPA_PLATFORM=wayland exec "$bin/kemuret" "$@") >"$dir/wgame.log" 2>&1 &
    pids="$! $pids"
    i=0
    while wshot shown; [ "$(compare -metric AE "$shots/empty.png" "$shots/shown.png" null: 2>&1 || true)" = 0 ]; do
        i=$((i + 1))
        [ $i -lt 100 ] || fail "no window of the game is seen: $(cat "$dir/wgame.log")"
        sleep 0.1
    done
}
# xgame: the game on an X server of its own; its window in $xwin.
xgame() {
    own_xvfb "$dir/x" 1024x768 || fail "the second Xvfb did not start"
    xdisplay=$DISPLAY
    pids="$xvfb_pid $pids"
    (cd "$worlds" && DISPLAY=$xdisplay QT_QPA_PLATFORM=xcb exec "$bin/kemuret") >"$dir/xgame.log" 2>&1 &
    pids="$! $pids"
    xwin=$(DISPLAY=$xdisplay timeout 20 xdotool search --sync --onlyvisible --name "Der Tempel des Kemuret" |
        head -n 1) || fail "no X11 game window: $(cat "$dir/xgame.log")"
    DISPLAY=$xdisplay xdotool windowfocus --sync "$xwin"
}
# What the compositor shows.
wshot() {
    DISPLAY=$wdisplay import -window root "$shots/$1.png"
}
wkey() {
    DISPLAY=$wdisplay xdotool key --window "$weston_window" "$@" 2>/dev/null || DISPLAY=$wdisplay xdotool key "$@"
}
# The game view (the panel below the menu bar) as X shows it, once it has stopped changing
# after the keys: NAME KEYS...
xview() {
    name=$1
    shift
    DISPLAY=$xdisplay import -window "$xwin" "$dir/before.png"
    DISPLAY=$xdisplay xdotool key "$@"
    i=0
    while :; do
        DISPLAY=$xdisplay import -window "$xwin" "$dir/now.png"
        if [ "$(compare -metric AE "$dir/before.png" "$dir/now.png" null: 2>&1 || true)" != 0 ]; then
            sleep 0.1
            DISPLAY=$xdisplay import -window "$xwin" "$dir/again.png"
            [ "$(compare -metric AE "$dir/now.png" "$dir/again.png" null: 2>&1 || true)" = 0 ] && break
        fi
        i=$((i + 1))
        [ $i -lt 100 ] || fail "the X11 game did not change after $*"
        sleep 0.05
    done
    # The panel is 513 x 319 pixels at the bottom of the window.
    convert "$dir/now.png" -gravity south -crop 513x319+0+0 +repage "$shots/$name-x11.png"
}
# seen NAME: waits until the compositor shows the X11 view NAME; leaves its place in $at.
seen() {
    i=0
    until { wshot "$1-wayland"; at=$("$bin/findpicture" "$shots/$1-x11.png" "$shots/$1-wayland.png"); }; do
        i=$((i + 1))
        [ $i -lt 50 ] || fail "the compositor does not show what X shows ($1): $(tail -n 5 "$dir/wgame.log")"
        sleep 0.1
    done
}
# shotcheck NAME WORLDFILE OPTIONS...: polls the compositor's picture until kemuret-shotcheck
# finds world 1 of WORLDFILE in it.
shotcheck() {
    name=$1
    file=$2
    shift 2
    i=0
    until { wshot "$name"; "$bin/kemuret-shotcheck" "$@" "$shots/$name.png" "$file" >"$dir/check.log" 2>&1; }; do
        i=$((i + 1))
        [ $i -lt 50 ] || fail "$name: $(cat "$dir/check.log")"
        sleep 0.1
    done
}

# seen_start: the X11 game's empty panel, then waits until the compositor shows it too.
seen_start() {
    DISPLAY=$xdisplay import -window "$xwin" "$dir/start.png"
    convert "$dir/start.png" -gravity south -crop 513x319+0+0 +repage "$shots/start-x11.png"
    seen start
}
# walks NAME WHY: the one guard of wache.gam is seen once in NAME-1 and, moved on, in NAME-2.
walks() {
    shotcheck "$1-1" "$dir/wache.gam" --guards 1
    j=0
    until { shotcheck "$1-2" "$dir/wache.gam" --guards 1
            [ "$(compare -metric AE "$shots/$1-1.png" "$shots/$1-2.png" null: 2>&1 || true)" != 0 ]; }; do
        j=$((j + 1))
        [ $j -lt 30 ] || fail "$2"
    done
}

case $mode in
field)
    xgame
    wgame
    # Wait for the Wayland window: its empty panel as X shows it.
    seen_start
    xview world-1 F1
    wkey F1
    seen world-1
    xview steps Right Right Down
    wkey Right Right Down
    seen steps
    xview paused p
    wkey p
    seen paused
    xview resumed p
    wkey p
    seen resumed
    echo "field: after F1, steps and around a pause the compositor shows what X shows"
    ;;
guards)
    zeros=$(printf '%0149d' 0)
    printf '4%s6%s\r\n' "$zeros" "$zeros" >"$dir/wache.gam"
    wgame "$dir/wache.gam"
    walks walking "the guard is not seen walking"
    wkey p
    # The plate covers cells: the field is no longer found once it shows.
    i=0
    while wshot paused-0; "$bin/kemuret-shotcheck" "$shots/paused-0.png" "$dir/wache.gam" >/dev/null 2>&1; do
        i=$((i + 1))
        [ $i -lt 50 ] || fail "no pause plate is seen"
        sleep 0.1
    done
    sleep 1
    wshot paused-1
    [ "$(compare -metric AE "$shots/paused-0.png" "$shots/paused-1.png" null: 2>&1 || true)" = 0 ] ||
        fail "the picture changed while paused"
    wkey p
    walks resumed "the guard does not walk on after the pause"
    echo "guards: the guard walks, never seen twice; nothing changed while paused"
    ;;
box)
    xgame
    wgame
    seen_start
    panel_x=${at% *} panel_y=${at#* }
    menu=$(($(identify -format %h "$dir/start.png") - 319))
    # The question as X shows it: the second window of the game's caption.
    DISPLAY=$xdisplay xdotool key F5
    i=0
    until box=$(DISPLAY=$xdisplay xdotool search --onlyvisible --name "Der Tempel des Kemuret" | grep -vx "$xwin" | head -n 1) &&
        [ -n "$box" ]; do
        i=$((i + 1))
        [ $i -lt 100 ] || fail "no question on X after F5"
        sleep 0.05
    done
    sleep 0.2
    DISPLAY=$xdisplay import -window "$box" "$shots/box-x11.png"
    wkey F5
    seen box
    box_x=${at% *} box_y=${at#* }
    box_w=$(identify -format %w "$shots/box-x11.png")
    box_h=$(identify -format %h "$shots/box-x11.png")
    if ! { [ "$box_x" -ge "$panel_x" ] && [ "$box_y" -ge "$((panel_y - menu))" ] &&
        [ "$((box_x + box_w))" -le "$((panel_x + 513))" ] && [ "$((box_y + box_h))" -le "$((panel_y + 319))" ]; }; then
        fail "the question (${box_w}x$box_h at $box_x,$box_y) is not over the game window (panel at $panel_x,$panel_y)"
    fi
    # The game window still shows behind it: its status panel, beside the question.
    convert "$shots/start-x11.png" -crop 80x319+433+0 +repage "$shots/status-x11.png"
    at=$("$bin/findpicture" "$shots/status-x11.png" "$shots/box-wayland.png") || at=""
    [ "$at" = "$((panel_x + 433)) $panel_y" ] || fail "the game window is not seen behind the question"
    echo "box: the question of F5 opens over the game window, as X shows it"
    ;;
editor)
    # The test program opens the game, the editor and "Lösbar?" and leaves Qt's painting of the
    # field and of "Lösbar?" here; the compositor must show both, "Lösbar?" right of the field.
    (DISPLAY=$wdisplay QT_QPA_PLATFORM=wayland KEMURET_SHOTS=$shots exec "$bin/test_wayland_windows") \
        >"$dir/test.log" 2>&1 &
    test_pid=$!
    pids="$test_pid $pids"
    # handshake NAME: finds Qt's pictures NAME-*.png in what the compositor shows.
    handshake() {
        i=0
        until [ -e "$shots/ready-$1" ]; do
            kill -0 "$test_pid" 2>/dev/null || fail "$(cat "$dir/test.log")"
            i=$((i + 1))
            [ $i -lt 300 ] || fail "$1 did not open: $(cat "$dir/test.log")"
            sleep 0.1
        done
        for picture in "$shots/$1"-*.png; do
            i=0
            until wshot "wayland-$1"; "$bin/findpicture" "$picture" "$shots/wayland-$1.png" >/dev/null; do
                i=$((i + 1))
                [ $i -lt 50 ] || fail "the compositor does not show $(basename "$picture") whole"
                sleep 0.1
            done
        done
        touch "$shots/seen-$1"
    }
    handshake editor
    field=$("$bin/findpicture" "$shots/editor-field.png" "$shots/wayland-editor.png")
    part=$("$bin/findpicture" "$shots/editor-solve.png" "$shots/wayland-editor.png") ||
        fail "\"Lösbar?\" is not seen with the field"
    [ "${part% *}" -ge "$((${field% *} + $(identify -format %w "$shots/editor-field.png")))" ] ||
        fail "\"Lösbar?\" at $part is not right of the field at $field"
    handshake play
    wait "$test_pid" || fail "$(cat "$dir/test.log")"
    echo "editor: \"Lösbar?\" shown whole beside the editor's field, a part of the editor window; test-play's field seen"
    ;;
scale)
    wgame
    wkey F1
    shotcheck scale-2 "$worlds/game.dat" --scale 2
    echo "scale: world 1 on an output of scale 2, crisp"
    ;;
zoom)
    wgame --zoom 2
    wkey F1
    shotcheck zoom-2 "$worlds/game.dat" --scale 2
    echo "zoom: world 1 at --zoom 2, crisp"
    ;;
*)
    fail "unknown mode"
    ;;
esac
