#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Install check: builds the .deb, checks it with lintian (any error or warning fails), installs
# it with apt-get, checks the manual pages and the tools, validates the menu entry and the
# AppStream metainfo, asks xdg-mime whether a *.gam is a Kemuret world that the game opens,
# starts the installed game the way the menu does (its Exec in its Path)
# under Xvfb, chooses "Neu" with F1 and finds world 1 of the shipped game.dat on the screen, at
# 1x, at QT_SCALE_FACTOR=2 and on a 144 dpi screen (at both every picture pixel must be a crisp
# 2 x 2 square), and with --zoom 3 (3 x 3 squares, the window three times as large).
# The package is removed again at the end (which checks the uninstall too).
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
id=io.github.kemuret.Kemuret
out="$root/build-package/ci-check"
tools="$root/build-package/bin"

fail() {
    echo "ci-check: $*" >&2
    exit 1
}

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

rm -f build-package/kemuret_*.deb
make package
deb=$(ls build-package/kemuret_*.deb)
echo "ci-check: built $deb"

# --- the package itself
# Debian's own package checker. Overrides, if ever needed, go to packaging/ with a comment why.
lintian --fail-on error,warning --display-info "$deb" || fail "lintian found errors or warnings"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "no library dependencies: shlibdeps did not run"
dpkg-deb -f "$deb" Recommends | grep -qw qt6-wayland || fail "the package does not recommend qt6-wayland"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$root/build-package/contents"
for f in /usr/games/kemuret /usr/games/kemuret-check /usr/games/kemuret-solve \
    /usr/share/man/man6/kemuret.6.gz /usr/share/man/man6/kemuret-check.6.gz \
    /usr/share/man/man6/kemuret-solve.6.gz /usr/share/man/de/man6/kemuret.6.gz \
    /usr/share/doc/kemuret/copyright /usr/share/doc/kemuret/changelog.gz \
    /usr/share/kemuret/game.dat /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
    /usr/share/mime/packages/kemuret.xml \
    /usr/share/icons/hicolor/32x32/apps/$id.png /usr/share/icons/hicolor/64x64/apps/$id.png \
    /usr/share/icons/hicolor/128x128/apps/$id.png; do
    grep -qx "$f" "$root/build-package/contents" || fail "$f is not in the package"
done
# The shipped worlds with their wins, and nothing else of worlds/.
shipped=$(while read -r name; do printf '/usr/share/kemuret/%s\n/usr/share/kemuret/%s.wins\n' "$name" "${name%.*}"; done \
    <worlds/shipped.txt | sort)
worlds_in_package=$(grep '^/usr/share/kemuret/.' "$root/build-package/contents" | sort)
[ "$worlds_in_package" = "$shipped" ] \
    || fail "the package's worlds are not those of worlds/shipped.txt: $worlds_in_package"
# The description in English (Debian's rule), its first line a short phrase.
description=$(dpkg-deb -f "$deb" Description)
echo "$description" | grep -q "tile puzzle game" || fail "the description is not the English one: $description"
if echo "$description" | grep -q "[äöüß]"; then fail "the description is not in English: $description"; fi
version=$(dpkg-deb -f "$deb" Version)
grep -q "<release version=\"$version\"" packaging/$id.metainfo.xml.in \
    || fail "the metainfo has no release $version"

# --- install
export DEBIAN_FRONTEND=noninteractive
if dpkg-query -W -f='${Status}' kemuret 2>/dev/null | grep -q "ok installed"; then
    $SUDO apt-get remove -y -q kemuret >/dev/null
fi
$SUDO apt-get install -y -q "$root/$deb"
# /usr/games is on the PATH of users, not of root: look for the programs themselves.
for p in kemuret kemuret-check kemuret-solve; do
    [ -x /usr/games/$p ] || fail "/usr/games/$p is not installed"
    page=$(man -w $p 2>&1) || fail "man finds no page for $p: $page"
    [ "$page" = /usr/share/man/man6/$p.6.gz ] || fail "man $p shows $page"
    text=$(man $p 2>&1) || fail "man $p: $text"
    echo "$text" | grep -q "^NAME" || fail "man $p shows no NAME section: $text"
done
man kemuret | grep -q "Der Tempel des Kemuret" || fail "man kemuret does not name the game"
page=$(man -L de -w kemuret 2>&1)
[ "$page" = /usr/share/man/de/man6/kemuret.6.gz ] || fail "man kemuret shows $page in German"
# shellcheck disable=SC2046 # one argument per shipped world file
report=$(/usr/games/kemuret-check $(sed 's|^|/usr/share/kemuret/|' worlds/shipped.txt) 2>&1) \
    || fail "kemuret-check on the installed worlds: $report"
report=$(/usr/games/kemuret-solve /usr/share/kemuret/game.dat 1 --replay "$(sed -n 1p /usr/share/kemuret/game.wins)" 2>&1) \
    || fail "kemuret-solve does not win world 1 with the installed recorded win: $report"
report=$(/usr/games/kemuret-check --wins /usr/share/kemuret/kapitel2.wins /usr/share/kemuret/kapitel2.gam 2>&1) \
    || fail "kemuret-check does not replay the installed wins of kapitel2: $report"

desktop=/usr/share/applications/$id.desktop
metainfo=/usr/share/metainfo/$id.metainfo.xml
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $report"
if echo "$report" | grep -q '^[EWI]:'; then fail "appstreamcli: $report"; fi
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "launchable is not $id.desktop"
grep -q '<summary xml:lang="de">' "$metainfo" || fail "the metainfo has no German summary"
# One maintainer everywhere: the one of the .deb's Maintainer field.
maintainer=$(dpkg-deb -f "$deb" Maintainer)
team=${maintainer% <*}
grep -qx "  <developer_name>$team</developer_name>" "$metainfo" || fail "the metainfo's developer is not $team"
grep -qx "Upstream-Contact: $maintainer" /usr/share/doc/kemuret/copyright || fail "the copyright names another contact"
zcat /usr/share/doc/kemuret/changelog.gz | grep -q "^ -- $maintainer  " || fail "the changelog names another maintainer"
for page in man6/kemuret man6/kemuret-check man6/kemuret-solve de/man6/kemuret; do
    zcat "/usr/share/man/$page.6.gz" | grep -qx "$team\." || fail "the manual page $page names other authors"
done

# --- world files open with the game: the type from shared-mime-info, the game for it from
# the menu entry; both caches are rebuilt by dpkg triggers when the package is installed. As a
# desktop without a name asks (mimetype), and as GNOME asks (gio).
mime=application/x-kemuret-world
mkdir -p "$root/build-package/mime"
cp /usr/share/kemuret/kapitel2.gam "$root/build-package/mime/Meine Welt.gam"
for desktop_name in "" GNOME; do
    type=$(XDG_CURRENT_DESKTOP=$desktop_name xdg-mime query filetype "$root/build-package/mime/Meine Welt.gam") \
        || fail "xdg-mime query filetype failed (${desktop_name:-no desktop})"
    [ "$type" = "$mime" ] || fail "xdg-mime calls a *.gam $type (${desktop_name:-no desktop}), not $mime"
done
opener=$(xdg-mime query default "$mime")
[ "$opener" = "$id.desktop" ] || fail "xdg-mime opens $mime with '$opener', not $id.desktop"

key() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
[ "$(key Icon)" = "$id" ] || fail "Icon= is not $id"
[ "$(key MimeType)" = "$mime;" ] || fail "MimeType= is not $mime;"
key Exec | grep -q ' %f$' || fail "Exec= does not take the file (%f)"
exec_line=$(key Exec | sed 's/ *%[fFuUdDnNickvm]//g')
path=$(key Path)
[ -f "$path/game.dat" ] || fail "Path=$path holds no game.dat"
for size in 64 128; do
    "$tools/kemuret-iconscale" --verify /usr/share/icons/hicolor/32x32/apps/$id.png \
        /usr/share/icons/hicolor/${size}x$size/apps/$id.png || fail "icon $size"
done

# --- start it from the menu entry
rm -rf "$out"
mkdir -p "$out"
xvfb=""
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    return 0
}
trap cleanup EXIT
# -noreset keeps the root window's resources (Xft.dpi) between the runs.
Xvfb -displayfd 3 -screen 0 2048x1536x24 -nolisten tcp -noreset 3>"$out/display" 2>"$out/xvfb.log" &
xvfb=$!
i=0
while [ ! -s "$out/display" ]; do
    i=$((i + 1))
    [ $i -le 100 ] || fail "Xvfb did not start: $(cat "$out/xvfb.log")"
    sleep 0.1
done
DISPLAY=:$(cat "$out/display")
export DISPLAY

check() { "$tools/kemuret-shotcheck" --scale "$scale" "$@"; }

# run NAME SCALE: starts the game with the assignments in $game_env, expects its pictures at
# SCALE, shows world 1 with F1; leaves the window size in $size.
run() {
    name=$1
    scale=$2
    # shellcheck disable=SC2086  # $game_env is a list of assignments
    (cd "$path" && exec env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR $game_env sh -c "exec $exec_line") \
        >"$out/game-$name.log" 2>&1 &
    game=$!
    win=$(timeout 20 xdotool search --sync --onlyvisible --name "Der Tempel des Kemuret" | head -n 1) \
        || fail "no game window ($name): $(cat "$out/game-$name.log")"
    sleep 0.5
    import -window root "$out/before-$name.png"
    if check "$out/before-$name.png" "$path/game.dat" >/dev/null 2>&1; then
        fail "world 1 is shown before F1 ($name)"
    fi
    xdotool windowfocus --sync "$win"
    xdotool key F1
    i=0
    until { sleep 0.3; import -window root "$out/after-$name.png"
            check "$out/after-$name.png" "$path/game.dat"; }; do
        i=$((i + 1))
        [ $i -lt 10 ] || fail "world 1 is not shown after F1 at scale $scale ($name, see $out)"
    done
    size=$(xdotool getwindowgeometry "$win" | sed -n 's/^ *Geometry: //p')
    kill "$game"
    wait "$game" 2>/dev/null || true
    game=""
}
twice() {
    w1=${1%x*} h1=${1#*x} w2=${2%x*} h2=${2#*x}
    if [ "$w2" -ne $((2 * w1)) ] || [ "$h2" -ne $((2 * h1)) ]; then
        fail "the window is $2 at scale 2 ($3), but $1 at scale 1"
    fi
}

game_env=""
run plain 1
size1=$size
game_env=QT_SCALE_FACTOR=2
run scale-factor-2 2
twice "$size1" "$size" "QT_SCALE_FACTOR=2"
# A screen of 1.5 x density: the game rounds the factor, so every picture pixel is 2 x 2. The
# menu bar's font follows the dpi, so only the width is compared.
game_env=""
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t144\n')"
run xft-dpi-144 2
xprop -root -remove RESOURCE_MANAGER
[ "${size%x*}" -eq $((2 * ${size1%x*})) ] || fail "the window is $size at 144 dpi, but $size1 at 96 dpi"
game_env=""
exec_line="$exec_line --zoom 3"
run zoom-3 3
[ "$size" = "$((3 * ${size1%x*}))x$((3 * ${size1#*x}))" ] || fail "the window is $size with --zoom 3, but $size1 at 1x"
echo "ci-check: window $size1 at 96 dpi, twice as large at QT_SCALE_FACTOR=2 and at 144 dpi, three times with --zoom 3"

# --- a world file opened as a file manager opens it: xdg-open finds its type, the menu entry
# for it and that entry's Exec, and the game plays the file at once (no F1).
scale=1
cp /usr/share/kemuret/kapitel2.gam "$out/Meine Welt.gam"
env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR xdg-open "$out/Meine Welt.gam" >"$out/xdg-open.log" 2>&1 &
opener=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name "Der Tempel des Kemuret" | head -n 1) \
    || fail "xdg-open started no game window: $(cat "$out/xdg-open.log")"
game=$(xdotool getwindowpid "$win")
i=0
until { sleep 0.3; import -window root "$out/xdg-open.png"
        check "$out/xdg-open.png" /usr/share/kemuret/kapitel2.gam >/dev/null 2>&1; }; do
    i=$((i + 1))
    [ $i -lt 10 ] || fail "xdg-open on a *.gam does not show its world 1 (see $out/xdg-open.png)"
done
kill "$game"
game=""
wait "$opener" 2>/dev/null || true
echo "ci-check: xdg-open on a *.gam plays it"

# --- uninstall
$SUDO apt-get remove -y -q kemuret >/dev/null
if [ -e /usr/games/kemuret ] || [ -e "$desktop" ] || [ -e /usr/share/man/man6/kemuret.6.gz ] \
    || [ -e /usr/share/mime/packages/kemuret.xml ]; then
    fail "apt-get remove left the game behind"
fi
echo "ci-check: all good"
