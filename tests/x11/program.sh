#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The program itself on an X server of its own, seen through screenshots as a player sees it.
#   program.sh zoom BIN_DIR WORLDS_DIR [SHOTS_DIR]: --zoom 1 to 4, and --zoom 2 on a screen
#     of 192 dpi: world 1 after F1, every picture pixel a crisp square of the expected size,
#     the window that many times as large; and alive at a scale of 256.
#   program.sh pause BIN_DIR WORLDS_DIR [SHOTS_DIR]: a guard world given on the command line
#     walks; after P nothing on the window changes for 3 s; after P again the guard walks.
# SHOTS_DIR keeps the screenshots.
set -eu
mode=$1
bin=$2
worlds=$3
dir=$(mktemp -d)
shots=${4:-$dir}
mkdir -p "$shots"
game=""
stop() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$dir"
}
trap stop EXIT
fail() {
    echo "$mode: $*"
    exit 1
}
# Large enough for the window at 4x where the game places it.
# shellcheck source=scripts/own-xvfb.sh
. "$(dirname "$0")/../../scripts/own-xvfb.sh"
own_xvfb "$dir" 2800x2100 -noreset || fail "Xvfb did not start"
unset QT_SCALE_FACTOR

# start ARGS...: the game in the worlds folder; leaves its window in $win.
start() {
    (cd "$worlds" && exec "$bin/kemuret" "$@") >"$dir/game.log" 2>&1 &
    game=$!
    win=$(timeout 20 xdotool search --sync --onlyvisible --name "Der Tempel des Kemuret" | head -n 1) \
        || fail "no game window for $*: $(cat "$dir/game.log")"
    xdotool windowfocus --sync "$win"
}
finish() {
    kill "$game"
    wait "$game" 2>/dev/null || true
    game=""
}
shot() {
    import -window "$win" "$shots/$1.png"
}
same() {
    compare -metric AE "$shots/$1.png" "$shots/$2.png" null: 2>/dev/null
}

case $mode in
zoom)
    # NAME SCALE ARGS...: world 1 of game.dat at SCALE device pixels per picture pixel.
    zoomed() {
        name=$1
        scale=$2
        shift 2
        start "$@"
        xdotool key F1
        i=0
        until { sleep 0.3; import -window root "$shots/$name.png"
                "$bin/kemuret-shotcheck" --scale "$scale" "$shots/$name.png" "$worlds/game.dat" >/dev/null 2>&1; }; do
            i=$((i + 1))
            [ $i -lt 10 ] || fail "world 1 not found at scale $scale ($name: $*)"
        done
        size=$(xdotool getwindowgeometry "$win" | sed -n 's/^ *Geometry: //p')
        finish
    }
    zoomed zoom-1 1 --zoom 1
    w1=${size%x*} h1=${size#*x}
    for n in 2 3 4; do
        zoomed "zoom-$n" "$n" --zoom "$n"
        [ "$size" = "$((n * w1))x$((n * h1))" ] || fail "--zoom $n: window $size, at 1x ${w1}x$h1"
    done
    # A dense screen's factor comes on top of the zoom. The menu bar's font follows the
    # dpi, so only the width is compared.
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t192\n')"
    zoomed zoom-2-at-192dpi 4 --zoom 2
    xprop -root -remove RESOURCE_MANAGER
    [ "${size%x*}" -eq $((4 * w1)) ] || fail "--zoom 2 at 192 dpi: window $size, at 1x ${w1}x$h1"
    # A scale far beyond any screen (Qt's factor 64 zoomed 4 times): the game lives on, even
    # where no picture fits the server.
    (cd "$worlds" && QT_SCALE_FACTOR=64 exec "$bin/kemuret" --zoom 4) >"$dir/huge.log" 2>&1 &
    game=$!
    sleep 3
    kill -0 "$game" 2>/dev/null || fail "QT_SCALE_FACTOR=64 --zoom 4 ended: $(cat "$dir/huge.log")"
    finish
    echo "zoom: window ${w1}x$h1 at 1x, 2, 3 and 4 times as large, crisp; alive at 256 times"
    ;;
pause)
    # The hero in the top left corner, a guard in the middle walking its round.
    zeros=$(printf '%0149d' 0)
    printf '4%s6%s\r\n' "$zeros" "$zeros" >"$dir/wache.gam"
    start "$dir/wache.gam"
    sleep 1
    shot walking-1
    sleep 0.5
    shot walking-2
    ! same walking-1 walking-2 || fail "the guard does not walk before the pause"
    xdotool key p
    sleep 0.3
    shot paused-0
    sleep 3
    shot paused-3
    same paused-0 paused-3 || fail "the window changed while paused"
    same walking-2 paused-0 && fail "the field does not say it is paused"
    xdotool key p
    sleep 0.5
    shot resumed
    ! same paused-3 resumed || fail "nothing changed after P ended the pause"
    finish
    echo "pause: nothing changed for 3 s while paused; the guard walked after P"
    ;;
*)
    fail "unknown mode"
    ;;
esac
