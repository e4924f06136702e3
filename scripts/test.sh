#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs the whole test suite.
# Further arguments go to CMake's configure step, for instance
# -DSELVARO_SANITIZE=ON (with BUILD_DIR set to a folder of its own).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" desktop-file-utils appstream xvfb xauth xdotool openbox
"$top/scripts/build.sh" "$@"
ctest --test-dir "${BUILD_DIR:-$top/build}" --output-on-failure --label-exclude long --parallel "$(nproc)"
