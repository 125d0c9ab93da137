#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# No production function over 80 lines: a reader should hold one whole. Counts from the
# signature to the closing brace of every function body that clang-format sets at the left
# (a "{" alone on its line, as our style writes function bodies). Exits 1 and names them.
import re
import subprocess
import sys

LIMIT = 80
ROOMS = ["game/*.cpp", "game/*.h", "ui/*.cpp", "ui/*.h", "app/*.cpp", "tools/*.cpp", "tools/*.h", "web/*.cpp"]


def functions(path):
    lines = open(path, encoding="utf-8", errors="replace").read().split("\n")
    i = 0
    while i < len(lines):
        m = re.match(r"^( *)\{$", lines[i])
        if m and i > 0 and len(m.group(1)) <= 4 and not lines[i - 1].strip().endswith(";"):
            indent = m.group(1)
            end = i + 1
            while end < len(lines) and not re.match("^" + indent + r"\}", lines[end]):
                end += 1
            start = i - 1
            while start > 0:
                above = lines[start - 1].strip()
                if not above or above.endswith((";", "}", "{")) or above.startswith("//"):
                    break
                start -= 1
            yield end - start + 1, start + 1, " ".join(x.strip() for x in lines[start:i])
            i = end
        i += 1


def main():
    files = subprocess.check_output(["git", "ls-files", *ROOMS], text=True).split()
    found = sorted(((n, f, line, sig) for f in files for n, line, sig in functions(f)), reverse=True)
    if "--list" in sys.argv:
        for n, f, line, sig in found[:15]:
            print(f"{n:4} {f}:{line} {sig[:90]}")
        return 0
    long = [x for x in found if x[0] > LIMIT]
    for n, f, line, sig in long:
        print(f"{f}:{line}: {n} lines (at most {LIMIT}): {sig[:90]}")
    return 1 if long else 0


if __name__ == "__main__":
    sys.exit(main())
