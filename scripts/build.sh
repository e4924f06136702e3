#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds Selvaro into build/ (or the folder in BUILD_DIR).
# Further arguments go to CMake's configure step.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" "$@"
cmake --build "$build" --parallel "$(nproc)"
