#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds Selvaro into build/ (or the folder in BUILD_DIR).
# The benchmarks are built too. Further arguments go to CMake's configure
# step, and may turn them off again (-DSELVARO_BUILD_BENCH=OFF).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
# ccache, where it is installed, keeps the compiled files of earlier builds
# (other build folders and clones included) for the next one.
if command -v ccache >/dev/null 2>&1; then
    set -- -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$top}"
    # The window tests share one precompiled header; ccache takes compiles
    # that use one only when told that the header's time stamps and
    # predefined macros may be left out of its check.
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros,include_file_mtime,include_file_ctime"
fi
cmake -S "$top" -B "$build" -DSELVARO_BUILD_BENCH=ON "$@"
cmake --build "$build" --parallel "$(nproc)"
