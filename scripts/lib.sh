# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the scripts (sourced, not run): the one way they get root, the one
# check for Debian packages, and the one way they end on an error.

# Ends the script with its name and the reason, on standard error.
fail() {
    echo "selvaro: $(basename "$0" .sh): $*" >&2
    exit 1
}

# Runs a command as root: directly when root already, else through sudo.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "selvaro: this needs root, and there is no sudo: $*" >&2
        return 1
    fi
}

# The named packages (name or name:arch) that are not installed. With a
# second architecture beside the native one, dpkg-query answers a line for
# each, so one installed line is enough.
missing_packages() {
    for p in "$@"; do
        if ! dpkg-query -W -f='${db:Status-Status}\n' "$p" 2>/dev/null | grep -qx installed; then
            printf ' %s' "$p"
        fi
    done
}

# Installs those of the named packages that are missing, from Debian's
# archive. Waits for another apt-get to finish rather than failing.
need_packages() {
    missing=$(missing_packages "$@")
    [ -z "$missing" ] && return 0
    echo "selvaro: installing$missing"
    as_root apt-get -o DPkg::Lock::Timeout=600 update -q || return 1
    # shellcheck disable=SC2086 # one word per package
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y \
        --no-install-recommends $missing
}

# Unpacks the source of a Debian package into the folder $2 (made anew),
# through an apt configuration of its own under $3 that adds the archive's
# source lines: the system's own sources stay as they are. Needs dpkg-dev.
debian_source() {
    pkg=$1 dest=$2 aptdir=$3
    mkdir -p "$aptdir/lists/partial" "$aptdir/archives/partial"
    if [ ! -f "$aptdir/sources.list" ]; then
        # The same archive and suites as the machine's own package lines.
        {
            echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main"
            echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main"
            echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main"
        } >"$aptdir/sources.list"
    fi
    set -- -o Dir::Etc::SourceList="$aptdir/sources.list" -o Dir::Etc::SourceParts=/dev/null \
        -o Dir::State::Lists="$aptdir/lists" -o Dir::Cache="$aptdir" -o Debug::NoLocking=1
    if [ ! -f "$aptdir/updated" ]; then
        apt-get "$@" update -q >"$aptdir/update.log" 2>&1 || { cat "$aptdir/update.log" >&2; return 1; }
        touch "$aptdir/updated"
    fi
    rm -rf "$dest.tmp" && mkdir -p "$dest.tmp"
    (cd "$dest.tmp" && apt-get "$@" source -q --only-source "$pkg") >"$dest.log" 2>&1 || {
        tail -5 "$dest.log" >&2
        return 1
    }
    found=$(find "$dest.tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    [ -n "$found" ] || return 1
    rm -rf "$dest" && mv "$found" "$dest" && rm -rf "$dest.tmp"
}

# A Wine prefix of the scripts' own in $1, quiet, without the desktop
# integration, Mono or Gecko that a fresh prefix would offer to install, and
# its server kept running until the calling script ends. Wine's own services
# start with the first program and outlive it: started here, with no pipe of
# CTest's to hold open, CTest sees each test program end when it ends. $2,
# if given, goes before MinGW's POSIX threads runtime on Wine's program path.
# Ends through fail() when it cannot.
start_wine() {
    export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
    export WINEPATH="${2:+$2;}/usr/x86_64-w64-mingw32/lib"
    mkdir -p "$WINEPREFIX"
    wineserver -p || fail "the wineserver could not be started"
    trap 'wineserver -k 2>/dev/null || true' EXIT
    if [ -f "$WINEPREFIX/.complete" ]; then
        wineboot >/dev/null 2>&1 || fail "Wine could not start in $WINEPREFIX"
    else
        wineboot -i >/dev/null 2>&1 || fail "Wine could not set up its prefix in $WINEPREFIX"
        touch "$WINEPREFIX/.complete"
    fi
}

# Debian's sources of GMP and MPFR, unpacked once into $1/src (gmp, mpfr4)
# through an apt configuration under $1/apt, GMP's build files remade as
# Debian's own build does, since its patches leave the generated ones
# behind. Needs dpkg-dev, autoconf, automake and libtool; ends through
# fail() when it cannot.
gmp_mpfr_sources() {
    mkdir -p "$1/src"
    for pkg in gmp mpfr4; do
        [ -f "$1/src/$pkg/.configured" ] && continue
        debian_source $pkg "$1/src/$pkg" "$1/apt" || fail "Debian's source of $pkg could not be fetched"
        if [ $pkg = gmp ]; then
            (cd "$1/src/gmp" && autoreconf -fi) >"$1/src/gmp-autoreconf.log" 2>&1 ||
                fail "GMP's build files could not be remade (see $1/src/gmp-autoreconf.log)"
        fi
        touch "$1/src/$pkg/.configured"
    done
}
