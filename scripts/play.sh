#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# play.sh WORLDS_DIR PROGRAM [ARGS...]: `make play`. Runs the game in the player's own folder,
# $XDG_DATA_HOME/kemuret (~/.local/share/kemuret), so that what the editor saves stays there
# and never lands among the shipped worlds of the source tree.
# The folder starts with the shipped worlds (WORLDS_DIR/shipped.txt). A shipped world the
# player never changed follows the tree; one he changed or made stays as he left it, and one
# he removed comes back. .shipped/ in the folder holds the shipped worlds as last copied.
set -eu
worlds=$(cd "$1" && pwd)
program=$2
shift 2
case $program in
/*) ;;
*/*) program=$(pwd)/$program ;;
esac
case ${XDG_DATA_HOME:-} in
/*) data=$XDG_DATA_HOME ;;
*) data=${HOME:?}/.local/share ;;
esac
folder=$data/kemuret
mkdir -p "$folder/.shipped"
while read -r name; do
    own=$folder/$name
    last=$folder/.shipped/$name
    if [ ! -e "$own" ] || cmp -s "$own" "$worlds/$name" || { [ -f "$last" ] && cmp -s "$own" "$last"; }; then
        cp "$worlds/$name" "$own.new"
        mv -f "$own.new" "$own"
        cp "$worlds/$name" "$last.new"
        mv -f "$last.new" "$last"
    else
        echo "kemuret: $own is your own and stays (the shipped one: $worlds/$name)"
    fi
done <"$worlds/shipped.txt"
echo "kemuret: playing in $folder"
cd "$folder"
exec "$program" "$@"
