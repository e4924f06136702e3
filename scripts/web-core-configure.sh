# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by web-core.sh and build-web.sh: configures the WebAssembly build
# of the scene in $core against the libraries in $prefix (or the cache's),
# with any further CMake arguments in "$@". Needs the caller's fail().
prefix=${prefix:-${SELVARO_WEB_CACHE:-$HOME/.cache/selvaro-web}/wasm}
# Node 20's own fetch breaks this emscripten's loader of the wasm file.
emcmake cmake -S "$top" -B "$core" -DSELVARO_BUILD_UI=OFF -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" "$@" >"$core.configure.log" 2>&1 ||
    { cat "$core.configure.log" >&2; fail "configuring the WebAssembly build failed"; }
