#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/serve-web.py (make play-web): prints the page's address, serves the folder, and
# writes no line for an answered request; a missing file and a taken port are reported.
set -eu
serve=$1
dir=$(mktemp -d)
server=""
stop() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$dir"
}
trap stop EXIT
fail() {
    echo "serve-web: $*"
    [ -f "$dir/err" ] && sed 's/^/  stderr | /' "$dir/err"
    exit 1
}
mkdir "$dir/web"
echo "<title>Seite</title>" >"$dir/web/index.html"
/usr/bin/python3 "$serve" "$dir/web" 0 >"$dir/out" 2>"$dir/err" &
server=$!
i=0
until grep -q "http://" "$dir/out"; do
    i=$((i + 1))
    [ $i -lt 100 ] || fail "no address printed: $(cat "$dir/out")"
    sleep 0.05
done
url=$(sed -n 's|.*\(http://127.0.0.1:[0-9]*/\).*|\1|p' "$dir/out")
[ -n "$url" ] || fail "no address in: $(cat "$dir/out")"
get() {
    /usr/bin/python3 -c 'import sys, urllib.request, urllib.error
try:
    print(urllib.request.urlopen(sys.argv[1]).read().decode(), end="")
except urllib.error.HTTPError as e:
    print(e.code)' "$1"
}
for n in 1 2 3; do
    [ "$(get "$url")" = "<title>Seite</title>" ] || fail "request $n did not get the page"
done
[ "$(get "${url}fehlt.js")" = 404 ] || fail "a missing file was not 404"
sleep 0.2
if [ "$(grep -c . "$dir/err")" -ne 1 ] || ! grep -q "404" "$dir/err"; then
    fail "stderr should hold the 404 and nothing else"
fi
[ "$(grep -c . "$dir/out")" -eq 1 ] || fail "more than the address on stdout: $(cat "$dir/out")"

# The port taken: a clear failure that names WEB_PORT.
port=$(echo "$url" | sed 's|.*:\([0-9]*\)/|\1|')
status=0
/usr/bin/python3 "$serve" "$dir/web" "$port" >"$dir/out2" 2>"$dir/err2" || status=$?
[ "$status" -ne 0 ] || fail "a taken port was served"
grep -q "WEB_PORT" "$dir/err2" || fail "the taken port's message does not name WEB_PORT: $(cat "$dir/err2")"
echo "serve-web: the address once, no access log, the 404 and a taken port reported"
