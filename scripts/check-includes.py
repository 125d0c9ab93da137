#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Holds every #include "..." of every C++ file in git against the library graph of
# docs/ARCHITECTURE.md (its ```layers block: "folder: the folders it links"). A file belongs to
# the longest folder of the graph its path starts with (an entry may also be one name of a folder,
# as game/files/atomicsave for atomicsave.h and .cpp); it may include its own folder's files and
# those of every folder it links, directly or through others; "*" links everything. An include is
# found as the compiler finds it: beside the file first, then from the top of the tree; one found
# in neither (a generated file) is not held. A file in no folder of the graph fails too, so a new
# folder is drawn before it is used. Qt's headers (<Q...>) belong to ui: only a folder that links
# ui may include them. Exits 1 and names each include that crosses a layer.
#   scripts/check-includes.py [TREE]
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
QT = re.compile(r"^\s*#\s*include\s+<(Q[A-Za-z]*(/[^>]*)?)>")


def graph(root):
    text = open(os.path.join(root, "docs", "ARCHITECTURE.md"), encoding="utf-8").read()
    block = re.search(r"^```layers\n(.*?)^```", text, re.M | re.S)
    if not block:
        sys.exit("check-includes: docs/ARCHITECTURE.md has no ```layers block")
    links = {}
    for line in block.group(1).splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        folder, _, linked = line.partition(":")
        links[folder.strip().rstrip("/")] = linked.split()
    return links


def reach(links, folder):
    seen, todo = {folder}, [folder]
    while todo:
        for other in links.get(todo.pop(), []):
            if other not in seen:
                seen.add(other)
                todo.append(other)
    return seen


def folder_of(links, path):
    best = None
    for folder in links:
        inside = path.startswith(folder + "/") or path.startswith(folder + ".")  # a folder, or name.* of one
        if inside and (best is None or len(folder) > len(best)):
            best = folder
    return best


def sources(root):
    out = subprocess.run(["git", "-C", root, "ls-files", "*.cpp", "*.h"], capture_output=True, text=True,
                         check=True).stdout
    return [p for p in out.splitlines() if os.path.isfile(os.path.join(root, p))]


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    links = graph(root)
    problems = []
    for path in sources(root):
        own = folder_of(links, path)
        if own is None:
            problems.append(f"{path}: its folder is not in the graph of docs/ARCHITECTURE.md")
            continue
        allowed = reach(links, own)
        if "*" in allowed:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                qt = QT.match(line)
                if qt and "ui" not in allowed:
                    problems.append(f"{path}:{number}: includes Qt's <{qt.group(1)}>, but {own} does not link ui")
                m = INCLUDE.match(line)
                if not m:
                    continue
                name = m.group(1)
                beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
                if os.path.isfile(os.path.join(root, beside)):
                    target = beside
                elif os.path.isfile(os.path.join(root, name)):
                    target = os.path.normpath(name)
                else:
                    continue
                into = folder_of(links, target)
                if into not in allowed:
                    linked = ", ".join(sorted(allowed - {own}))
                    problems.append(f"{path}:{number}: includes {target} ({into or 'no folder of the graph'}), but {own}"
                                    + (f" links only {linked}" if linked else " links nothing"))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
