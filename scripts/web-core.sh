#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the scene core for WebAssembly with Debian's emscripten, on its MPFR
# path (wasm's long double is a 128-bit quad, not the 80-bit extended type),
# into build-web-core/ (or BUILD_DIR), with the scene's tests and the
# agreement table, and runs them under node. Further arguments go to CMake's
# configure step.
#
# Debian has no WebAssembly build of GMP, MPFR or GoogleTest, so they are
# built here once, GMP and MPFR from Debian's source packages (the same
# versions as the desktop's libmpfr-dev), GoogleTest from the source that
# libgtest-dev ships, into a cache outside the build folder that later runs
# reuse: SELVARO_WEB_CACHE, by default ~/.cache/selvaro-web. GMP and MPFR
# take some minutes; an interrupted build starts that library again.
#
# Sourced by scripts/build-web.sh and scripts/test-web.sh for the cache;
# run on its own, it builds and tests the core.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/lib.sh"
cache=${SELVARO_WEB_CACHE:-$HOME/.cache/selvaro-web}
jobs=$(nproc)

need_packages emscripten cmake make m4 autoconf automake libtool dpkg-dev xz-utils libgtest-dev ||
    fail "the packages could not be installed"

# Debian's emcc goes through a python shim that costs half a second a call;
# its own node does not search the folder where emcc's acorn lives.
export EMSDK_PYTHON=/usr/bin/python3
export NODE_PATH=/usr/share/nodejs

mkdir -p "$cache"
prefix=$cache/wasm
if [ ! -f "$prefix/.mpfr-complete" ]; then
    gmp_mpfr_sources "$cache"
    echo "selvaro: web-core: building GMP and MPFR for WebAssembly (log: $cache/mpfr-build.log)"
    rm -rf "$prefix" "$cache/gmp-build" "$cache/mpfr-build"
    mkdir -p "$cache/gmp-build" "$cache/mpfr-build"
    # Plain C, no assembly: wasm is none of the CPUs GMP knows.
    {
        (cd "$cache/gmp-build" && emconfigure "$cache/src/gmp/configure" --host=none --prefix="$prefix" \
            --disable-assembly --enable-static --disable-shared --disable-cxx && emmake make -j"$jobs" &&
            emmake make install) &&
            (cd "$cache/mpfr-build" && emconfigure "$cache/src/mpfr4/configure" --host=none --prefix="$prefix" \
                --enable-static --disable-shared --with-gmp="$prefix" && emmake make -j"$jobs" &&
                emmake make install)
    } >"$cache/mpfr-build.log" 2>&1 || fail "building GMP and MPFR failed (see $cache/mpfr-build.log)"
    rm -rf "$cache/gmp-build" "$cache/mpfr-build"
    touch "$prefix/.mpfr-complete"
fi
if [ ! -f "$prefix/.gtest-complete" ]; then
    echo "selvaro: web-core: building GoogleTest for WebAssembly"
    rm -rf "$cache/googletest-build"
    {
        emcmake cmake -S /usr/src/googletest -B "$cache/googletest-build" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON &&
            cmake --build "$cache/googletest-build" --parallel "$jobs" &&
            cmake --install "$cache/googletest-build"
    } >"$cache/googletest-build.log" 2>&1 || fail "building GoogleTest failed (see $cache/googletest-build.log)"
    rm -rf "$cache/googletest-build"
    touch "$prefix/.gtest-complete"
fi

[ "${SELVARO_WEB_CORE_DEPS_ONLY:-}" = 1 ] && exit 0

build=${BUILD_DIR:-$top/build-web-core}
core=$build
. "$top/scripts/web-core-configure.sh"
cmake --build "$build" --parallel "$jobs" || fail "the WebAssembly build failed"
ctest --test-dir "$build" --output-on-failure --label-exclude long --parallel "$jobs" ||
    fail "the scene's tests under node failed"
