#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds selvaro.exe for 64-bit Windows from Debian's own packages and
# sources, and packs it with what it needs to run into
# dist/Selvaro-<version>-windows-x86_64.zip.
#
# Debian has MinGW-w64 compilers but no MinGW build of Qt, so Qt's qtbase is
# built here once from Debian's source package (fetched through an apt
# configuration of this script's own, which adds the archive's source
# lines), into a cache outside the build folder that later runs reuse:
# SELVARO_WINDOWS_CACHE, by default ~/.cache/selvaro-windows. That takes
# most of an hour on two cores; everything after it a few minutes. Debian
# has no source of Qt Svg for this release, so the Windows program is
# built without it and its "Bild speichern" offers PNG only.
#
# Then the program is cross-built into build-windows-ui/ (or BUILD_DIR), the
# window tests run under Wine on the offscreen platform, the zip is packed,
# and selvaro.exe itself is started under Wine on its own windows platform,
# against an X server of its own, for a short smoke run. Any failure ends
# the script with one line naming what failed, and leaves no zip behind.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/lib.sh"
build=${BUILD_DIR:-$top/build-windows-ui}
cache=${SELVARO_WINDOWS_CACHE:-$HOME/.cache/selvaro-windows}
toolchain=$top/cmake/x86_64-w64-mingw32.cmake
jobs=$(nproc)

fail() {
    echo "selvaro: build-windows: $*" >&2
    exit 1
}

started=$(date +%s)
stage() {
    now=$(date +%s)
    echo "selvaro: build-windows: $1 ($((now - started)) s so far)"
}

need_packages cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev xz-utils zip \
    qt6-base-dev qt6-base-dev-tools xvfb xauth xdotool fonts-liberation2 ||
    fail "the packages could not be installed"

# --- Qt for MinGW, once ------------------------------------------------------
qt=$cache/qt6-mingw
if [ ! -f "$qt/.complete" ]; then
    mkdir -p "$cache/src"
    if [ ! -f "$cache/src/qt6-base/.cmake.conf" ]; then
        debian_source qt6-base "$cache/src/qt6-base" "$cache/apt" || fail "Debian's source of qt6-base could not be fetched"
    fi
    stage "building Qt for MinGW (log: $cache/qt6-base-build.log)"
    rm -rf "$cache/qt6-base-build" "$qt"
    # Only the modules the program and its tests use; no tablet events, whose
    # header (wintab.h) Debian's source leaves out, and no OpenGL, network,
    # SQL or D-Bus. The host's own Qt (the same version) provides moc, rcc
    # and uic.
    {
        cmake -G Ninja -S "$cache/src/qt6-base" -B "$cache/qt6-base-build" \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$qt" \
            -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
            -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
            -DFEATURE_tabletevent=OFF -DFEATURE_opengl=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF \
            -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF \
            -DFEATURE_direct2d=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF \
            -DFEATURE_sql_sqlite=OFF -DFEATURE_printsupport=ON -DFEATURE_testlib=ON \
            -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
            -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF &&
            cmake --build "$cache/qt6-base-build" --parallel "$jobs" &&
            cmake --install "$cache/qt6-base-build"
    } >"$cache/qt6-base-build.log" 2>&1 || fail "building Qt failed (see $cache/qt6-base-build.log)"
    touch "$qt/.complete"
    rm -rf "$cache/qt6-base-build"
    stage "Qt for MinGW built into $qt"
fi
