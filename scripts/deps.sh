#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages the game needs to build, test and run; skips what is there.
set -eu
PACKAGES="
cmake
g++
make
pkg-config
qt6-base-dev
qt6-base-dev-tools
qt6-translations-l10n
libgl-dev
zlib1g-dev
libx11-dev
libxcb1-dev
libgtest-dev
libgmock-dev
libbenchmark-dev
clang
libclang-rt-14-dev
llvm
fonts-liberation
fonts-dejavu-core
xvfb
xauth
xdotool
gnuplot-nox
openbox
weston
qt6-wayland
x11-utils
imagemagick
desktop-file-utils
appstream
shared-mime-info
xdg-utils
libfile-mimeinfo-perl
libglib2.0-bin
dpkg-dev
file
lintian
clang-format
shellcheck
man-db
emscripten
nodejs
chromium
chromium-driver
python3-selenium
"
# npm (ESLint and Prettier for the page, make lint-web) comes with some builds of nodejs;
# Debian's own nodejs has it apart.
if ! command -v npm >/dev/null 2>&1; then
    PACKAGES="$PACKAGES npm"
fi
missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
