#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Selvaro for the browser into dist/web/ (or WEB_DIST): the folder for
# a web server (index.html, selvaro.js, selvaro.css, selvaro_core.wasm) and
# the single file selvaro.html that opens by double-click without a network.
#
# The scene core is the project's own scene/, compiled to WebAssembly by
# scripts/web-core.sh (into build-web-core/, or WEB_CORE_BUILD); the body,
# dot and logo images and the menu's addresses come from the desktop's own
# painters through selvaro_web_assets (built into build/, or BUILD_DIR);
# the texts from the desktop's translation files. TypeScript and esbuild
# come from npm, pinned by web/package-lock.json.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/lib.sh"
desktop=${BUILD_DIR:-$top/build}
core=${WEB_CORE_BUILD:-$top/build-web-core}
dist=${WEB_DIST:-$top/dist/web}

# The machine's own node and npm where it has them (a NodeSource node brings
# its npm and conflicts with Debian's), else Debian's.
if ! command -v npm >/dev/null 2>&1; then
    need_packages nodejs npm || fail "the packages could not be installed"
fi
"$top/scripts/deps.sh"

# The core, without running its tests (scripts/test-web.sh runs them).
SELVARO_WEB_CORE_DEPS_ONLY=1 sh "$top/scripts/web-core.sh"
export EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs
. "$top/scripts/web-core-configure.sh"
cmake --build "$core" --parallel "$(nproc)" --target selvaro_core || fail "the core's build failed"

cmake -S "$top" -B "$desktop" >/dev/null || fail "configuring the desktop build failed"
cmake --build "$desktop" --parallel "$(nproc)" --target selvaro_web_assets || fail "the desktop's tools failed to build"

(cd "$top/web" && npm ci --no-audit --no-fund --loglevel=error) || fail "npm could not install the page's tools"
work=$core/web-assets
mkdir -p "$work"
# The phase legend's text is drawn as on a screen of each ratio.
"$desktop/tools/selvaro_web_assets" sprites "$work/assets.json" &&
    QT_SCALE_FACTOR=2 "$desktop/tools/selvaro_web_assets" sprites "$work/assets@2x.json" ||
    fail "the sprites could not be made"
rm -rf "$work/lesson"
"$desktop/tools/selvaro_web_assets" lesson "$work/lesson" || fail "the lesson's pictures could not be made"
node "$top/web/tools/texts.mjs" "$top/resources/translations" "$work/texts.json" || fail "the texts could not be read"
(cd "$top/web" && npx tsc --noEmit -p .) || fail "the page's TypeScript does not check"
rm -rf "$dist"
node "$top/web/tools/bundle.mjs" "$core/web/core" "$work/assets.json" "$work/assets@2x.json" "$work/texts.json" \
    "$top/resources/selvaro.png" "$work/lesson" "$dist" || fail "bundling the page failed"
echo "selvaro: build-web: $dist/index.html and $dist/selvaro.html"
