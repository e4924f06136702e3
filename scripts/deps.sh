#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building and testing Selvaro needs, and
# any named as arguments, when they are missing (see lib.sh).
set -eu
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"
need_packages cmake make g++ qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev qt6-l10n-tools \
    qt6-translations-l10n libxcb1-dev libgtest-dev libbenchmark-dev libmpfr-dev fonts-liberation2 "$@"
