#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes DIR/sw.js, the service worker of one build: every file of DIR (but sw.js and the
# files named after DIR, which only the network serves) with its SHA-256, and a version made of
# them, in front of web/page/sw.js. A build that changes any of them changes the worker, so the
# browser installs the new one and drops what it kept before.
#
#   web/tools/offline.sh DIR [LEFT_OUT...]
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
dir=$1
shift
list=$(cd "$dir" && LC_ALL=C find . -type f ! -path ./sw.js ! -name '*.new' | LC_ALL=C sort | sed 's|^\./||')
for left in "$@"; do
    list=$(printf '%s\n' "$list" | grep -vxF -- "$left" || true)
done
bad=$(printf '%s\n' "$list" | grep -v '^[A-Za-z0-9._/-]*$' || true)
if [ -n "$bad" ]; then
    echo "offline.sh: a file name the worker cannot list: $bad" >&2
    exit 1
fi
sums=$(cd "$dir" && printf '%s\n' "$list" | while read -r f; do
    printf '%s %s %s\n' "$(sha256sum "$f" | cut -d' ' -f1)" "$(wc -c <"$f" | tr -d ' ')" "$f"
done)
version=$(printf '%s\n' "$sums" | sha256sum | cut -c1-16)
{
    echo "// SPDX-License-Identifier: GPL-3.0-or-later"
    echo "// Made by web/tools/offline.sh for one build; not to be edited."
    echo "\"use strict\";"
    echo "const VERSION = \"$version\";"
    echo "// path: [SHA-256, bytes]"
    echo "const FILES = {"
    printf '%s\n' "$sums" | while read -r sum size f; do
        echo "    \"$f\": [\"$sum\", $size],"
    done
    echo "};"
    sed '/SPDX-License-Identifier/d' "$here/web/page/sw.js"
} >"$dir/sw.js.new"
mv "$dir/sw.js.new" "$dir/sw.js"
