#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/play.sh (make play), run as make runs it: the game runs in the player's own folder, which starts with the
# shipped worlds and nothing else of the tree; a shipped world he never changed follows the
# tree, his own changes and worlds stay, a removed shipped world comes back.
set -eu
play=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() {
    echo "play: $*"
    exit 1
}
mkdir "$dir/worlds" "$dir/home"
printf 'erste\r' >"$dir/worlds/game.dat"
printf 'zweite\r' >"$dir/worlds/kapitel2.gam"
printf 'dritte\r' >"$dir/worlds/kapitel3.gam"
printf 'fremd\r' >"$dir/worlds/meine.gam"  # a player's world in the tree: not shipped
printf 'game.dat\nkapitel2.gam\nkapitel3.gam\n' >"$dir/worlds/shipped.txt"
# The game: notes its folder and arguments, ends with status 7.
cat >"$dir/game" <<'GAME'
#!/bin/sh
pwd >"$GAME_LOG"
echo "$*" >>"$GAME_LOG"
exit 7
GAME
chmod +x "$dir/game"
export GAME_LOG="$dir/game.log"
run() {
    status=0
    (cd "$dir" && env HOME="$dir/home" "$@" "$play" worlds ./game --zoom 2) >"$dir/out" || status=$?
    [ "$status" -eq 7 ] || fail "the game's exit status 7 came out as $status: $(cat "$dir/out")"
}
files() {
    (cd "$1" && ls)
}

# Without XDG_DATA_HOME: ~/.local/share/kemuret, with the shipped worlds only.
run env -u XDG_DATA_HOME
own=$dir/home/.local/share/kemuret
[ "$(sed -n 1p "$GAME_LOG")" = "$own" ] || fail "the game ran in $(sed -n 1p "$GAME_LOG"), not in $own"
[ "$(sed -n 2p "$GAME_LOG")" = "--zoom 2" ] || fail "the arguments came as: $(sed -n 2p "$GAME_LOG")"
[ "$(files "$own" | tr '\n' ' ')" = "game.dat kapitel2.gam kapitel3.gam " ] || fail "the folder holds: $(files "$own")"
for f in game.dat kapitel2.gam kapitel3.gam; do
    cmp -s "$own/$f" "$dir/worlds/$f" || fail "$f is not the shipped one"
done

# The player changes game.dat, saves a world of his own and removes kapitel3; the tree's
# game.dat and kapitel2 change.
printf 'meins\r' >"$own/game.dat"
printf 'neu\r' >"$own/eigene.gam"
rm "$own/kapitel3.gam"
printf 'erste, besser\r' >"$dir/worlds/game.dat"
printf 'zweite, besser\r' >"$dir/worlds/kapitel2.gam"
run env XDG_DATA_HOME="$dir/data"
[ "$(sed -n 1p "$GAME_LOG")" = "$dir/data/kemuret" ] || fail "XDG_DATA_HOME is not followed: $(sed -n 1p "$GAME_LOG")"
run env -u XDG_DATA_HOME
[ "$(cat "$own/game.dat")" = "$(printf 'meins\r')" ] || fail "the player's game.dat was overwritten"
grep -q "game.dat is your own" "$dir/out" || fail "no word that game.dat stays the player's: $(cat "$dir/out")"
if grep -q "kapitel" "$dir/out"; then fail "untouched worlds called the player's: $(cat "$dir/out")"; fi
cmp -s "$own/kapitel2.gam" "$dir/worlds/kapitel2.gam" || fail "the untouched kapitel2.gam did not follow the tree"
cmp -s "$own/kapitel3.gam" "$dir/worlds/kapitel3.gam" || fail "the removed kapitel3.gam did not come back"
[ "$(cat "$own/eigene.gam")" = "$(printf 'neu\r')" ] || fail "the player's own world changed"
[ ! -e "$own/meine.gam" ] || fail "a world not on the list was copied"
[ "$(files "$dir/worlds" | tr '\n' ' ')" = "game.dat kapitel2.gam kapitel3.gam meine.gam shipped.txt " ] \
    || fail "the tree changed: $(files "$dir/worlds")"
echo "play: the player's own folder, seeded from the list; his changes stay, untouched worlds follow"
