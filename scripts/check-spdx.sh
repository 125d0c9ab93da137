#!/bin/bash
# Lists every source file of the repository whose first lines carry no
# "SPDX-License-Identifier: GPL-3.0-or-later" line; exits 1 if there is any, 0 if none.
# Source files: C++, CMake, make, shell (by name or by a #! first line), Python and the manual
# pages. Pictures, worlds, recordings, translations and the other data files are not code; the
# copyright file in packaging/ covers them. The AppStream metainfo has a licence of its own
# (CC0-1.0, as AppStream asks).
set -euo pipefail
cd "$(dirname "$0")/.."

lines=5
tag='SPDX-License-Identifier: GPL-3.0-or-later'

is_source() {
    case "$1" in
    *.cpp | *.cc | *.h | *.hpp | *.cmake | */CMakeLists.txt | CMakeLists.txt | Makefile | */Makefile) return 0 ;;
    *.sh | *.py | *.[1-8] | *.[1-8].in) return 0 ;;
    *.xpm | *.png | *.dat | *.gam | *.wins | *.ts | *.qm | *.md | *.json | *.xml | *.desktop.in) return 1 ;;
    esac
    # Scripts without a suffix, such as .ci/run.
    [ "$(head -c 2 -- "$1" | tr -d '\0')" = '#!' ]
}

missing=0
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    is_source "$file" || continue
    if ! head -n "$lines" -- "$file" | grep -qF -- "$tag"; then
        printf '%s\n' "$file"
        missing=$((missing + 1))
    fi
done < <(git ls-files -z)

if [ "$missing" -gt 0 ]; then
    echo "check-spdx: $missing source files lack \"$tag\" in their first $lines lines" >&2
    exit 1
fi
