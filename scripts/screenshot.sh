#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/screenshot-sonne.png anew: the window in frame "Sonne" with both
# trails after one orbit, drawn offscreen (no display needed); and
# docs/picture-sonne.png, the same moment as "Bild speichern" saves it; the
# same year with the Moon's phases marked, the same year with the day and
# night sides and the Moon as seen from the Earth (and 23 days in frame
# "Erde", at the first quarter), and the Moon's path at the program's
# distance and at the true one.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
"$top/scripts/build.sh" >/dev/null
QT_QPA_PLATFORM=offscreen "${BUILD_DIR:-$top/build}/tools/selvaro_screenshot" "$top/docs/screenshot-sonne.png"
QT_QPA_PLATFORM=offscreen "${BUILD_DIR:-$top/build}/tools/selvaro_screenshot" --picture "$top/docs/picture-sonne.png"
QT_QPA_PLATFORM=offscreen "${BUILD_DIR:-$top/build}/tools/selvaro_screenshot" --phases "$top/docs/phases-sonne.png"
QT_QPA_PLATFORM=offscreen "${BUILD_DIR:-$top/build}/tools/selvaro_screenshot" --lesson "$top/docs/lesson-sonne.png"
QT_QPA_PLATFORM=offscreen "${BUILD_DIR:-$top/build}/tools/selvaro_screenshot" --lesson-erde "$top/docs/lesson-erde.png"
QT_QPA_PLATFORM=offscreen "${BUILD_DIR:-$top/build}/tools/selvaro_screenshot" --path 0.3 "$top/docs/path-program.png"
QT_QPA_PLATFORM=offscreen "${BUILD_DIR:-$top/build}/tools/selvaro_screenshot" --path 0.0026 "$top/docs/path-true.png"
echo "docs/screenshot-sonne.png docs/picture-sonne.png docs/phases-sonne.png docs/lesson-sonne.png docs/lesson-erde.png"
echo "docs/path-program.png docs/path-true.png"
