#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The cheap gates: every C++ file as clang-format writes it, every shell script clean
# under shellcheck. Exits 1 and names the files when one fails.
set -eu
cd "$(dirname "$0")/.."
status=0
unformatted=$(git ls-files '*.cpp' '*.h' | while read -r f; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"
done)
if [ -n "$unformatted" ]; then
    echo "Not clang-formatted (run: clang-format -i FILE):"
    echo "$unformatted" | sed 's/^/  /'
    status=1
fi
scripts=$(git ls-files '*.sh' .ci/run)
# shellcheck disable=SC2086 # one word per script path
if ! shellcheck $scripts; then
    status=1
fi
exit $status
