#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the scene, the program and the tests for arm64 (a Raspberry Pi
# 4 or 5, an ARM laptop) and runs the scene tests and the window tests
# (offscreen) under qemu's user-mode emulation. There long double is the
# 128-bit quad type, so the scene computes on MPFR.
#
# Debian's way to cross-build: the arm64 architecture added to dpkg
# (multiarch), so that the arm64 Qt 6, GoogleTest and MPFR development
# packages install beside the native ones under /usr/lib/aarch64-linux-gnu
# and /usr/include/aarch64-linux-gnu, plus the aarch64 cross compiler, the
# native Qt's code generators, and qemu-user-static. The tests run through
# CTest's emulator setting (see cmake/aarch64-linux-gnu.cmake), so no binfmt
# registration is needed. Runs as root, or as a user who may use sudo.
# BUILD_DIR names the build folder (default build-arm64).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build-arm64}

. "$top/scripts/lib.sh"

if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    as_root dpkg --add-architecture arm64
fi
# The arm64 libraries must match the native ones' versions exactly, so an
# older machine gets its native libraries brought up to date as well.
need_packages cmake make g++ qt6-base-dev qt6-base-dev-tools g++-aarch64-linux-gnu qemu-user-static \
    fonts-liberation2 qt6-base-dev:arm64 qt6-svg-dev:arm64 libxcb1-dev:arm64 libgtest-dev:arm64 \
    libmpfr-dev:arm64 qt6-qpa-plugins:arm64 qt6-tools-dev qt6-l10n-tools qt6-tools-dev:arm64

# The same optimisation as the native build, without its debugging
# information, which a third of the cross-compiler's time went into.
cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/aarch64-linux-gnu.cmake" \
    -DSELVARO_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" "$@"
cmake --build "$build" --parallel "$(nproc)"
# Under emulation the window runs some twenty times slower than natively, so
# three long window tests are cut down here; they run in full in the native
# and the sanitizer suites. SoakTest (a million steps with both trails,
# checking memory per dot) and FaultsTest's close during a million-dot
# animation would take ten minutes or more each and test the window's
# memory and shutdown, which do not depend on the arithmetic; the random
# actions run 10,000 instead of 100,000, and the agreement table 10^4 steps
# per layout instead of 10^6. The x11 tests need an X server and a desktop,
# and the long ones are not part of any normal run.
SELVARO_AGREEMENT_STEPS=10000 ctest --test-dir "$build" --output-on-failure --label-regex 'scene|window' --label-exclude 'x11|long' \
    --exclude-regex '^(SoakTest|FaultsTest|RandomActionsTest)$' --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
SELVARO_ACTIONS=10000 qemu-aarch64-static "$build/tests/window/RandomActionsTest"
qemu-aarch64-static "$build/tests/window/FaultsTest" refusedTimer failingOpener
