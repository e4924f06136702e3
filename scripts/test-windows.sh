#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the scene and its tests for 64-bit Windows with Debian's
# MinGW-w64 compiler and runs them under Wine. There long double is the
# 80-bit x87 type, as on Linux x86-64, but the sine and cosine are MinGW's
# own (the x87 fsincos instruction), so the agreement table checks the
# positions against the same expected results as on every other platform.
#
# GoogleTest is cross-built once from the source that Debian's libgtest-dev
# ships in /usr/src/googletest, into a cache outside the build folder
# (SELVARO_WINDOWS_CACHE, by default ~/.cache/selvaro-windows), beside the
# Wine prefix the tests run in. A persistent wineserver, started here and
# stopped at the end, spares each test program Wine's cold start of some
# seconds. Debian has no MinGW build of MPFR: where scripts/build-windows.sh
# has built one into the cache, the x87 build also compares the sine with
# MPFR's, and a second build (BUILD_DIR-mpfr) runs the scene on MPFR, with
# 10^4 steps per layout; otherwise the x87 path alone runs.
# BUILD_DIR names the build folder (default build-windows). Runs as root, or
# as a user who may use sudo to install the packages.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/lib.sh"
build=${BUILD_DIR:-$top/build-windows}
cache=${SELVARO_WINDOWS_CACHE:-$HOME/.cache/selvaro-windows}
toolchain=$top/cmake/x86_64-w64-mingw32.cmake
jobs=${JOBS:-$(nproc)}

need_packages cmake make g++-mingw-w64-x86-64-posix wine wine64 libgtest-dev ||
    fail "the packages could not be installed"

# On a new machine the cache does not exist yet.
mkdir -p "$cache"
gtest=$cache/googletest-mingw
if [ ! -f "$gtest/.complete" ]; then
    echo "selvaro: cross-building GoogleTest into $gtest"
    rm -rf "$cache/googletest-build" "$gtest"
    {
        cmake -S /usr/src/googletest -B "$cache/googletest-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest" -DBUILD_GMOCK=OFF &&
            cmake --build "$cache/googletest-build" --parallel "$jobs" &&
            cmake --install "$cache/googletest-build"
    } >"$cache/googletest-build.log" 2>&1 || fail "building GoogleTest failed (see $cache/googletest-build.log)"
    rm -rf "$cache/googletest-build"
    touch "$gtest/.complete"
fi

start_wine "$cache/wine"

mpfr=$cache/mpfr-mingw
prefixes=$gtest
[ -f "$mpfr/.complete" ] && prefixes="$gtest;$mpfr"

# Builds the scene and its tests into $1 and runs them, with $2 agreement
# steps per layout (empty: the test's own number); the rest goes to CMake.
scene_tests() {
    dir=$1 steps=$2
    shift 2
    cmake -S "$top" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_PREFIX_PATH="$prefixes" -DSELVARO_BUILD_UI=OFF -DSELVARO_BUILD_BENCH=OFF "$@"
    cmake --build "$dir" --parallel "$jobs"
    env ${steps:+SELVARO_AGREEMENT_STEPS=$steps} \
        ctest --test-dir "$dir" --output-on-failure --label-regex scene --parallel "$jobs"
}

scene_tests "$build" "" "$@"
if [ -f "$mpfr/.complete" ]; then
    scene_tests "$build-mpfr" 10000 -DSELVARO_EXTENDED_MPFR=ON "$@"
else
    echo "selvaro: test-windows: no MinGW build of MPFR in $mpfr (scripts/build-windows.sh makes one): the x87 path only"
fi
