#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The smoke run of the Windows zip: unpacks ZIP into WORK (made anew) and
# starts selvaro.exe from there alone, with nothing on Wine's program path,
# on Wine's windows platform against the X server in DISPLAY
# (scripts/build-windows.sh runs this under xvfb-run). Each start takes a
# picture of the window, starts the animation and quits through the menu.
#
# Three starts, in two Wine prefixes of their own under CACHE (made once),
# both with a fontconfig that knows DejaVu Serif alone, so that the host's
# fonts do not count:
# - a Windows with Arial: Liberation Sans installed and standing in for
#   Arial, as Wine serves it, and the zip without its fonts folder;
# - a Windows without Arial, and the zip as it is;
# - the same without the fonts folder.
# The caption "Geschwindigkeit" must look in the second as in the first
# (drawn whole, with Arial's widths), and differ in the third, which shows
# that the second prefix has no face of Arial's widths of its own
# (scripts/caption-check.py).
# Usage: smoke-windows.sh ZIP WORK CACHE
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
zip=$1 work=$2 cache=$3

fail() {
    echo "selvaro: smoke-windows: $*" >&2
    exit 1
}

rm -rf "$work" && mkdir -p "$work/zip" "$work/nofonts" "$work/fontconfig/fonts"
unzip -q "$zip" -d "$work/zip" && unzip -q "$zip" -d "$work/nofonts" || fail "$zip could not be unpacked"
app=$(find "$work/zip" -mindepth 1 -maxdepth 1 -type d)
nofonts=$(find "$work/nofonts" -mindepth 1 -maxdepth 1 -type d)
[ -f "$app/selvaro.exe" ] || fail "the zip holds no folder with selvaro.exe"
rm -rf "$nofonts/fonts"

cp /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf "$work/fontconfig/fonts/"
cat >"$work/fontconfig/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$work/fontconfig/fonts</dir><cachedir>$work/fontconfig/cache</cachedir></fontconfig>
CONF
export FONTCONFIG_FILE="$work/fontconfig/fonts.conf" WINEDEBUG=-all \
    WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
unset WINEPATH

# Makes the prefix $1 once; Liberation Sans in its fonts when $2 is "arial".
prefix() {
    if [ ! -f "$1/.complete" ]; then
        rm -rf "$1" && mkdir -p "$1"
        WINEPREFIX=$1 wineboot -i >/dev/null 2>&1 || fail "Wine could not set up its prefix in $1"
        if [ "$2" = arial ]; then
            mkdir -p "$1/drive_c/windows/Fonts"
            cp /usr/share/fonts/truetype/liberation2/LiberationSans-*.ttf "$1/drive_c/windows/Fonts/"
            WINEPREFIX=$1 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' /f \
                >/dev/null 2>&1 || fail "Arial could not be set up in $1"
        fi
        WINEPREFIX=$1 wineserver -w
        touch "$1/.complete"
    fi
}
with_arial=$cache/wine-smoke-arial
without_arial=$cache/wine-smoke
prefix "$with_arial" arial
prefix "$without_arial" none
trap 'WINEPREFIX=$with_arial wineserver -k 2>/dev/null || true; WINEPREFIX=$without_arial wineserver -k 2>/dev/null || true' EXIT

window() {
    xdotool search --onlyvisible --name "Animation der Selvaro" 2>/dev/null | head -n 1
}

# Starts selvaro.exe from the folder $2 in the prefix $1, and leaves the
# window's picture in $3 (a PPM file).
run() {
    WINEPREFIX=$1 wine "$2/selvaro.exe" >"$3.log" 2>&1 &
    pid=$!
    for i in $(seq 1 60); do
        [ -n "$(window)" ] && break
        sleep 1
    done
    id=$(window)
    [ -n "$id" ] || { kill $pid; fail "no window from $2/selvaro.exe in $1 (see $3.log)"; }
    # The first paint after the window shows.
    sleep 2
    import -window "$id" -depth 8 "ppm:$3" || { kill $pid; fail "no picture of the window"; }
    xdotool key --delay 200 Tab Return
    sleep 2
    xdotool key alt+a b
    wait $pid || fail "$2/selvaro.exe in $1 ended with status $? (see $3.log)"
    # Wine's services of the prefix end with it, before the next start.
    WINEPREFIX=$1 wineserver -w
}

run "$with_arial" "$nofonts" "$work/arial.ppm"
run "$without_arial" "$app" "$work/bundled.ppm"
run "$without_arial" "$nofonts" "$work/dropped.ppm"
python3 "$top/scripts/caption-check.py" "$work/arial.ppm" "$work/bundled.ppm" "$work/dropped.ppm" ||
    fail "the caption \"Geschwindigkeit\" is not drawn as with Arial (pictures in $work)"
