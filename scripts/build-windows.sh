#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds selvaro.exe for 64-bit Windows from Debian's own packages and
# sources, and packs it with what it needs to run into
# dist/Selvaro-<version>-windows-x86_64.zip.
#
# Debian has MinGW-w64 compilers but no MinGW build of Qt, GMP or MPFR, so
# they are built here once from Debian's source packages (fetched through an
# apt configuration of this script's own, which adds the archive's source
# lines), into a cache outside the build folder that later runs reuse:
# SELVARO_WINDOWS_CACHE, by default ~/.cache/selvaro-windows. Qt's qtbase
# takes most of an hour on two cores, GMP and MPFR some ten minutes, and
# everything after them a few minutes. An interrupted Qt build goes on where
# it stopped. With GMP and MPFR in the cache, scripts/test-windows.sh also
# runs the scene's MPFR path and compares the sine with MPFR's; it runs here
# before the program is built.
#
# Then the program is cross-built into build-windows-ui/ (or BUILD_DIR), the
# window tests run under Wine on the offscreen platform, and the zip is
# packed: the program, the DLLs that it and Qt's plugins import (and no
# other), all stripped, Liberation Sans for a Windows without Arial, the
# licences, a note on the sources and LIESMICH.txt. Last, selvaro.exe is
# started from the unpacked zip alone under Wine on its own windows
# platform, against an X server of its own, for a short smoke run with and
# without Arial (scripts/smoke-windows.sh). Any failure ends the script with
# one line naming what failed, and leaves no zip behind. JOBS sets the
# number of parallel jobs (all cores by default).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/lib.sh"
build=${BUILD_DIR:-$top/build-windows-ui}
cache=${SELVARO_WINDOWS_CACHE:-$HOME/.cache/selvaro-windows}
toolchain=$top/cmake/x86_64-w64-mingw32.cmake
jobs=${JOBS:-$(nproc)}

started=$(date +%s)
stage() {
    now=$(date +%s)
    echo "selvaro: build-windows: $1 ($((now - started)) s so far)"
}

need_packages cmake ninja-build make m4 autoconf automake libtool patch g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev xz-utils zip \
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools qt6-translations-l10n xvfb xauth xdotool fonts-liberation2 \
    fonts-dejavu-core unzip imagemagick python3 ||
    fail "the packages could not be installed"

# --- GMP and MPFR for MinGW, once ----------------------------------------------
mpfr=$cache/mpfr-mingw
if [ ! -f "$mpfr/.complete" ]; then
    gmp_mpfr_sources "$cache"
    stage "building GMP and MPFR for MinGW (log: $cache/mpfr-build.log)"
    rm -rf "$mpfr" "$cache/gmp-build" "$cache/mpfr-build"
    mkdir -p "$cache/gmp-build" "$cache/mpfr-build"
    # Static libraries, so that a test program needs no DLL of theirs.
    {
        (cd "$cache/gmp-build" && "$cache/src/gmp/configure" --host=x86_64-w64-mingw32 --prefix="$mpfr" \
            --enable-static --disable-shared CC=x86_64-w64-mingw32-gcc-posix && make -j"$jobs" && make install) &&
            (cd "$cache/mpfr-build" && "$cache/src/mpfr4/configure" --host=x86_64-w64-mingw32 --prefix="$mpfr" \
                --enable-static --disable-shared --with-gmp="$mpfr" CC=x86_64-w64-mingw32-gcc-posix &&
                make -j"$jobs" && make install)
    } >"$cache/mpfr-build.log" 2>&1 || fail "building GMP and MPFR failed (see $cache/mpfr-build.log)"
    touch "$mpfr/.complete"
    rm -rf "$cache/gmp-build" "$cache/mpfr-build"
fi
stage "the scene's tests under Wine, both paths"
JOBS=$jobs BUILD_DIR=$top/build-windows sh "$top/scripts/test-windows.sh" >"$cache/test-windows.log" 2>&1 ||
    fail "the scene's tests under Wine failed (see $cache/test-windows.log)"

# --- Qt for MinGW, once ------------------------------------------------------
qt=$cache/qt6-mingw
if [ ! -f "$qt/.complete" ]; then
    mkdir -p "$cache/src"
    if [ ! -f "$cache/src/qt6-base/.patched" ]; then
        debian_source qt6-base "$cache/src/qt6-base" "$cache/apt" || fail "Debian's source of qt6-base could not be fetched"
        # Two places of Qt 6.4 that use OpenGL and DirectWrite when they are
        # configured out (the program needs neither).
        patch -d "$cache/src/qt6-base" -p1 <"$top/scripts/qtbase-mingw.patch" >/dev/null ||
            fail "the patch for qtbase did not apply"
        touch "$cache/src/qt6-base/.patched"
    fi
    stage "building Qt for MinGW (log: $cache/qt6-base-build.log)"
    rm -rf "$qt"
    # Only the modules the program and its tests use; no tablet events, whose
    # header (wintab.h) Debian's source leaves out, and no OpenGL, network,
    # SQL or D-Bus. The host's own Qt (the same version) provides moc, rcc
    # and uic.
    {
        cmake -G Ninja -S "$cache/src/qt6-base" -B "$cache/qt6-base-build" \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$qt" \
            -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
            -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
            -DFEATURE_tabletevent=OFF -DFEATURE_opengl=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF \
            -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF \
            -DFEATURE_direct2d=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF \
            -DFEATURE_sql_sqlite=OFF -DFEATURE_printsupport=ON -DFEATURE_testlib=ON \
            -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
            -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF &&
            cmake --build "$cache/qt6-base-build" --parallel "$jobs" &&
            cmake --install "$cache/qt6-base-build"
    } >"$cache/qt6-base-build.log" 2>&1 || fail "building Qt failed (see $cache/qt6-base-build.log)"
    touch "$qt/.complete"
    rm -rf "$cache/qt6-base-build"
    stage "Qt for MinGW built into $qt"
fi

# Qt's own German texts, and the fonts that its offscreen platform looks for
# in lib/fonts (the window tests run on it): the same files as the host's.
mkdir -p "$qt/translations" "$qt/lib/fonts"
cp /usr/share/qt6/translations/qtbase_*.qm "$qt/translations/" || fail "Qt's translations are missing on this machine"
cp /usr/share/fonts/truetype/liberation2/LiberationSans-*.ttf "$qt/lib/fonts/"

# --- the program ---------------------------------------------------------------
# Wine as scripts/test-windows.sh sets it up, sharing its prefix; the
# Liberation fonts serve the window's Arial there, as on Linux.
# A Qt built before its plugins were linked with the static C++ runtime
# needs MinGW's runtime DLLs beside them.
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
start_wine "$cache/wine" "$qt/bin;$runtime"
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp /usr/share/fonts/truetype/liberation2/LiberationSans-*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"

stage "cross-building the program into $build"
cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$qt;$cache/googletest-mingw" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DSELVARO_BUILD_BENCH=OFF "$@" \
    >"$build.configure.log" 2>&1 || fail "configuring the program failed (see $build.configure.log)"
cmake --build "$build" --parallel "$jobs" >"$build.build.log" 2>&1 ||
    fail "building the program failed (see $build.build.log)"

stage "window tests under Wine (offscreen)"
ctest --test-dir "$build" --output-on-failure --label-regex 'scene|window' --label-exclude 'x11|long' \
    --exclude-regex '^(SoakTest|FaultsTest|RandomActionsTest_long|no_display)$' --parallel "$jobs" ||
    fail "the tests under Wine failed"

# --- the zip -------------------------------------------------------------------
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=Selvaro-$version-windows-x86_64
dist=$top/dist
staging=$build/$name
rm -rf "$staging" && mkdir -p "$staging/platforms" "$staging/styles" "$staging/imageformats" "$staging/fonts" \
    "$staging/translations" "$staging/licenses"
cp "$build/selvaro.exe" "$staging/"
cp "$qt/plugins/platforms/qwindows.dll" "$staging/platforms/" || fail "Qt's windows platform plugin was not built"
cp "$qt/plugins/styles/"*.dll "$staging/styles/" 2>/dev/null || true
cp "$qt/plugins/imageformats/"*.dll "$staging/imageformats/" 2>/dev/null || true

# The DLLs beside the program are those that the program and the plugins
# import, and those that these import in turn, as objdump reads their
# import tables; Windows' own stay out. (MinGW's C++ runtime DLLs are not
# among them: everything here links that runtime in.)
imports() {
    x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'
}
todo=$(find "$staging" -name '*.exe' -o -name '*.dll')
while [ -n "$todo" ]; do
    next=
    for file in $todo; do
        for dll in $(imports "$file"); do
            [ -f "$staging/$dll" ] && continue
            for dir in "$qt/bin" /usr/x86_64-w64-mingw32/lib "$runtime"; do
                if [ -f "$dir/$dll" ]; then
                    cp "$dir/$dll" "$staging/"
                    next="$next $staging/$dll"
                    break
                fi
            done
        done
    done
    todo=$next
done
find "$staging" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} + ||
    fail "the programs and DLLs could not be stripped"
# Every DLL in the program's folder is imported by something in the zip, and
# everything imported is in the zip or part of Windows: a DLL of Wine's
# system32, or an API set (api-ms-win-..., ext-ms-...), which Windows
# resolves to its own DLLs without a file of that name. The plugins in the
# folders below are loaded by Qt, not imported.
system32=$WINEPREFIX/drive_c/windows/system32
all=$(find "$staging" -name '*.exe' -o -name '*.dll')
imported=$(for file in $all; do imports "$file"; done | sort -fu)
for dll in $imported; do
    case $dll in api-ms-win-* | ext-ms-*) continue ;; esac
    [ -f "$staging/$dll" ] || ls "$system32" | grep -qixF "$dll" ||
        fail "$dll is imported, but neither in the zip nor part of Windows"
done
for file in "$staging"/*.dll; do
    printf '%s\n' "$imported" | grep -qixF "$(basename "$file")" || fail "$(basename "$file") is imported by nothing"
done

# Liberation Sans stands in for Arial where Windows has none: the program
# adds the fonts of its fonts/ folder then.
cp /usr/share/fonts/truetype/liberation2/LiberationSans-*.ttf "$staging/fonts/"
cp "$qt/translations/qtbase_de.qm" "$staging/translations/"
# Qt finds its plugins and translations beside the program, not in the
# place it was built for.
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' >"$staging/qt.conf"

# The licences: the program's (GPL 3, which Qt's LGPL 3 supplements), Qt's,
# MinGW's winpthreads' and the fonts', and a note on where the sources are.
cp "$top/LICENSE" "$staging/LICENSE"
cp "$cache/src/qt6-base/LICENSES/LGPL-3.0-only.txt" "$staging/licenses/LGPL-3.0.txt" ||
    fail "Qt's licence is missing from its source in $cache/src/qt6-base"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$staging/licenses/mingw-w64.txt"
cp /usr/share/doc/fonts-liberation2/copyright "$staging/fonts/LICENSE"
package_version() { dpkg-query -W -f='${Version}' "$1"; }
qt_debian=$(dpkg-parsechangelog -l "$cache/src/qt6-base/debian/changelog" -S Version)
# Notepad reads a text as UTF-8 only after a byte-order mark, and wants
# Windows line ends.
windows_text() {
    {
        printf '\357\273\277'
        sed -e "s/@VERSION@/$version/g" -e "s/@QTVERSION@/${qt_debian%%+*}/g" -e "s/@QTDEBIAN@/$qt_debian/g" \
            -e "s/@MINGWDEBIAN@/$(package_version mingw-w64-x86-64-dev)/g" \
            -e "s/@FONTSDEBIAN@/$(package_version fonts-liberation2)/g" \
            -e "s/@QTL10NDEBIAN@/$(package_version qt6-translations-l10n)/g" \
            -e "s/@WEBHOST@/$(sed -n 's/^SELVARO_WEB_HOST:STRING=//p' "$build/CMakeCache.txt")/g" \
            -e "s/@SUPPORT@/$(sed -n 's/^SELVARO_SUPPORT_ADDRESS:STRING=//p' "$build/CMakeCache.txt")/g" \
            -e 's/$/\r/' "$1"
    } >"$2"
}
windows_text "$top/resources/windows/LIESMICH.txt" "$staging/LIESMICH.txt"
windows_text "$top/resources/windows/QUELLTEXT.txt" "$staging/QUELLTEXT.txt"

mkdir -p "$dist"
rm -f "$dist/$name.zip" "$dist/$name.zip.tmp"
(cd "$build" && zip -qr "$dist/$name.zip.tmp" "$name") || fail "the zip could not be written"

stage "smoke run of selvaro.exe from the unpacked zip on Wine's windows platform"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    sh "$top/scripts/smoke-windows.sh" "$dist/$name.zip.tmp" "$build/smoke" "$cache" ||
    fail "selvaro.exe did not start, run and end under Wine from the zip alone, or drew its captions wrongly"

mv "$dist/$name.zip.tmp" "$dist/$name.zip"
stage "made $dist/$name.zip ($(du -k "$dist/$name.zip" | cut -f1) KB)"
