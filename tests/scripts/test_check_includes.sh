#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/check-includes.py on a small tree of its own: the includes the graph allows pass,
# directly and through a folder in between; an include against the graph fails with its line,
# whether written from the top or relative to the file, and so does a file in a folder the graph
# does not draw.
set -eu
gate=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() {
    echo "check-includes: $*"
    [ -f "$dir/out" ] && sed 's/^/  | /' "$dir/out"
    exit 1
}

mkdir -p "$dir/docs" "$dir/lib/low" "$dir/lib/mid" "$dir/lib/top" "$dir/tests"
cat >"$dir/docs/ARCHITECTURE.md" <<'DOC'
# A tree

```layers
lib/low:             # links nothing
lib/mid:   lib/low
lib/top:   lib/mid   # and so lib/low
tests:     *
```
DOC
printf '#pragma once\n' >"$dir/lib/low/low.h"
printf '#pragma once\n#include "lib/low/low.h"\n' >"$dir/lib/mid/mid.h"
printf '#include "lib/mid/mid.h"\n#include "lib/low/low.h"\n#include <vector>\n#include "generated.moc"\n' \
    >"$dir/lib/top/top.cpp"
printf '#include "lib/top/top.cpp"\n' >"$dir/tests/test.cpp"
git -C "$dir" init -q
git -C "$dir" add -A

run() {
    status=0
    python3 "$gate" "$dir" >"$dir/out" 2>&1 || status=$?
}

run
[ "$status" -eq 0 ] || fail "a tree that keeps to its graph fails (exit $status)"

# Up the graph, from the top of the tree.
printf '#pragma once\n#include "lib/mid/mid.h"\n' >"$dir/lib/low/low.h"
run
[ "$status" -eq 1 ] || fail "an include up the graph passes (exit $status)"
grep -q '^lib/low/low.h:2: includes lib/mid/mid.h (lib/mid), but lib/low links nothing$' "$dir/out" ||
    fail "the include up the graph is not named with its line"
[ "$(wc -l <"$dir/out")" -eq 1 ] || fail "more is named than the one include"

# The same, written relative to the file.
printf '#pragma once\n#include "../top/top.cpp"\n' >"$dir/lib/low/low.h"
run
[ "$status" -eq 1 ] || fail "a relative include up the graph passes (exit $status)"
grep -q '^lib/low/low.h:2: includes lib/top/top.cpp (lib/top)' "$dir/out" ||
    fail "the relative include is not found where the compiler finds it"
printf '#pragma once\n' >"$dir/lib/low/low.h"

# Qt belongs to ui: a rule library that includes it fails, a window may.
mkdir -p "$dir/ui"
printf '#include <QWidget>\n#include "lib/top/top.cpp"\n' >"$dir/ui/window.cpp"
printf '#pragma once\n#include <QtCore/QString>\n#include <queue>\n' >"$dir/lib/low/low.h"
sed -i 's|^tests: .*|ui:        lib/top\ntests:     *|' "$dir/docs/ARCHITECTURE.md"
git -C "$dir" add -A
run
[ "$status" -eq 1 ] || fail "Qt in a rule library passes (exit $status)"
grep -q "^lib/low/low.h:2: includes Qt's <QtCore/QString>, but lib/low does not link ui$" "$dir/out" ||
    fail "Qt in a rule library is not named"
[ "$(wc -l <"$dir/out")" -eq 1 ] || fail "more is named than Qt in lib/low (ui may include it, <queue> is no Qt)"
printf '#pragma once\n' >"$dir/lib/low/low.h"

# One name of a folder drawn apart: its files belong to it, not to the folder.
printf '#pragma once\n' >"$dir/lib/low/save.h"
printf '#include "lib/low/save.h"\n' >"$dir/lib/mid/uses_save.cpp"
printf '#include "lib/low/save.h"\n' >"$dir/lib/top/saves.cpp"
sed -i 's|^lib/top: .*|lib/low/save: lib/low\nlib/top:   lib/mid lib/low/save|' "$dir/docs/ARCHITECTURE.md"
git -C "$dir" add -A
run
[ "$status" -eq 1 ] || fail "an include of a name drawn apart passes where it is not linked (exit $status)"
grep -q '^lib/mid/uses_save.cpp:1: includes lib/low/save.h (lib/low/save), but lib/mid links only lib/low$' \
    "$dir/out" || fail "the name drawn apart is not told from its folder"
[ "$(wc -l <"$dir/out")" -eq 1 ] || fail "lib/top, which links the name, is named too"
git -C "$dir" rm -q --cached lib/mid/uses_save.cpp
rm "$dir/lib/mid/uses_save.cpp"

# A folder the graph does not draw.
mkdir -p "$dir/extra"
printf '#include "lib/low/low.h"\n' >"$dir/extra/x.cpp"
git -C "$dir" add -A
run
[ "$status" -eq 1 ] || fail "a file in an undrawn folder passes (exit $status)"
grep -q '^extra/x.cpp: its folder is not in the graph' "$dir/out" || fail "the undrawn folder is not named"
echo "check-includes: all cases as expected"
