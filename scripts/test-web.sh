#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The web page's tests: the scene core's tests and the agreement table
# under node (10^5 steps per layout, SELVARO_AGREEMENT_STEPS says otherwise),
# then the page built by scripts/build-web.sh, in Debian's Chromium through
# playwright-core and in WebKit through Debian's WebKitWebDriver, against
# pictures the desktop's own code makes in this run. Runs as root, or as a
# user who may use sudo to install the packages.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/lib.sh"
desktop=${BUILD_DIR:-$top/build}
core=${WEB_CORE_BUILD:-$top/build-web-core}
dist=${WEB_DIST:-$top/dist/web}

need_packages chromium webkit2gtk-driver xvfb xauth || fail "the packages could not be installed"
SELVARO_AGREEMENT_STEPS=${SELVARO_AGREEMENT_STEPS:-100000} BUILD_DIR=$core sh "$top/scripts/web-core.sh"
BUILD_DIR=$desktop WEB_CORE_BUILD=$core WEB_DIST=$dist sh "$top/scripts/build-web.sh"

# The desktop's pictures of the states the page is checked in.
refs=$core/web-refs
rm -rf "$refs" && mkdir -p "$refs"
assets=$desktop/tools/selvaro_web_assets
"$assets" picture "$refs/sonne-360-beide.png" sonne 360 beide &&
    QT_SCALE_FACTOR=2 "$assets" picture "$refs/sonne-360-beide@2x.png" sonne 360 beide &&
    "$assets" picture "$refs/sonne-1-beide.png" sonne 1 beide &&
    "$assets" picture "$refs/klein-sonne-30-beide.png" sonne 30 beide 146 103 &&
    "$assets" picture "$refs/sonne-400-beide-marken.png" sonne 400 beide marks &&
    QT_SCALE_FACTOR=2 "$assets" picture "$refs/sonne-400-beide-marken@2x.png" sonne 400 beide marks &&
    "$assets" picture "$refs/sonne-30-keine-marken.png" sonne 30 keine marks &&
    "$assets" picture "$refs/sonne-45-beide-tagnacht+blick.png" sonne 45 beide tagnacht blick &&
    QT_SCALE_FACTOR=2 "$assets" picture "$refs/sonne-45-beide-tagnacht+blick@2x.png" sonne 45 beide tagnacht blick &&
    "$assets" picture "$refs/sonne-22-beide-blick.png" sonne 22 beide blick &&
    "$assets" picture "$refs/erde-100-mond-tagnacht.png" erde 100 mond tagnacht &&
    QT_SCALE_FACTOR=2 "$assets" picture "$refs/erde-250-mond-tagnacht+blick@2x.png" erde 250 mond tagnacht blick &&
    "$assets" picture "$refs/erde-7-keine-blick-zoom2.png" erde 7 keine blick zoom=2 ||
    fail "the desktop's pictures could not be made"
# The bodies' labels, following them.
for steps in 1 30 360; do
    "$assets" picture "$refs/sonne-$steps-beide-beschriftung.png" sonne $steps beide labels &&
        QT_SCALE_FACTOR=2 "$assets" picture "$refs/sonne-$steps-beide-beschriftung@2x.png" sonne $steps beide labels ||
        fail "the desktop's pictures could not be made"
done
"$assets" picture "$refs/sonne-360-beide-beschriftung-zoom1.25.png" sonne 360 beide labels zoom=1.25 &&
    "$assets" picture "$refs/sonne-400-beide-marken-beschriftung.png" sonne 400 beide marks labels ||
    fail "the desktop's pictures could not be made"
# The colour schemes for a projector and for print.
"$assets" picture "$refs/sonne-360-beide-beamer.png" sonne 360 beide beamer &&
    "$assets" picture "$refs/sonne-360-beide-druck.png" sonne 360 beide druck &&
    QT_SCALE_FACTOR=2 "$assets" picture "$refs/sonne-360-beide-druck@2x.png" sonne 360 beide druck &&
    "$assets" picture "$refs/sonne-400-beide-marken-beamer-zoom0.5.png" sonne 400 beide marks beamer zoom=0.5 &&
    "$assets" picture "$refs/sonne-360-beide-beschriftung-druck-zoom1.25.png" sonne 360 beide labels druck zoom=1.25 ||
    fail "the desktop's pictures could not be made"
# The same at each zoom the page is checked at.
"$assets" picture "$refs/sonne-360-beide-zoom2.png" sonne 360 beide zoom=2 ||
    fail "the desktop's pictures could not be made"
for zoom in 0.5 0.75 1.25 1.5 2 2.5 3 4; do
    "$assets" picture "$refs/sonne-400-beide-marken-zoom$zoom.png" sonne 400 beide marks zoom=$zoom ||
        fail "the desktop's pictures could not be made"
done
for zoom in 0.5 1.5 4; do
    QT_SCALE_FACTOR=2 "$assets" picture "$refs/sonne-400-beide-marken-zoom$zoom@2x.png" sonne 400 beide marks zoom=$zoom ||
        fail "the desktop's pictures could not be made"
done

# The same as the desktop's SVG.
"$assets" svg "$refs/sonne-360-beide.svg" sonne 360 beide &&
    "$assets" svg "$refs/sonne-400-beide-marken.svg" sonne 400 beide marks &&
    "$assets" svg "$refs/sonne-400-beide-marken-zoom1.25.svg" sonne 400 beide marks zoom=1.25 &&
    QT_SCALE_FACTOR=2 "$assets" svg "$refs/sonne-400-beide-marken-zoom0.75@2x.svg" sonne 400 beide marks zoom=0.75 ||
    fail "the desktop's SVG files could not be made"

# WebKit's MiniBrowser needs a display; Chromium runs headless beside it.
SELVARO_WEB_DIST=$dist SELVARO_WEB_REFS=$refs \
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" node --test --test-concurrency=1 "$top/web/tests/" ||
    fail "the page's tests failed in a browser"
