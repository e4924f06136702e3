#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of Selvaro: installs what is missing, builds into
# build/ (or the folder in BUILD_DIR) and runs CPack there. Prints the path of
# the .deb. Further arguments go to CMake's configure step.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
case $build in
    /*) ;;
    *) build=$(pwd)/$build ;;
esac

sh "$top/scripts/deps.sh" dpkg-dev file
BUILD_DIR=$build sh "$top/scripts/build.sh" "$@"

cd "$build"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' CMakeCache.txt)
arch=$(dpkg --print-architecture)
deb=$build/selvaro_${version}_${arch}.deb
rm -f "$deb"
cpack -G DEB
[ -f "$deb" ] || { echo "selvaro: cpack made no $deb" >&2; exit 1; }
echo "$deb"
