#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the portable Linux version of Velandor: a static Qt for Linux once, from the
# distribution's own qt6-base source, into a cache outside the tree, then build-linux/velandor
# (one file that needs of the system only what every desktop has; scripts/package-linux.sh checks
# that and makes the tarball). What it needs first: scripts/install-deps.sh --linux-portable.
# usage: scripts/build-linux.sh [--qt-only]   (--qt-only: stop once the static Qt is ready)
set -euo pipefail
root=$(CDPATH='' cd -P -- "$(dirname -- "$0")/.." && pwd)

# shellcheck source=scripts/static-qt.sh
source "$root/scripts/static-qt.sh"

# --- The host ------------------------------------------------------------------------------------
# The program runs on the glibc it was linked against and every later one: it is built on the
# oldest host it is tested on, Debian 12, whose glibc (2.36) it asks nothing of beyond 2.34
# (package-linux.sh checks it). Another host would build another program, untested.
require_bookworm_host "The portable Linux build" "the release's Linux tarball"
require_linux_portable_packages

# --- Qt for Linux, static, built once ------------------------------------------------------------
take_host_qt_version

# A static Qt holding Core, Gui, Widgets and the xcb platform (XWayland serves Wayland sessions,
# as it does for the Debian build), optimised for size, without what the program does not use.
# Left to the system: libX11, libxcb and its extensions, xkbcommon, fontconfig, FreeType and
# zlib, which every desktop has. D-Bus, which the screen reader's bridge speaks, is loaded when
# the program starts, from wherever the system keeps it. Built in: HarfBuzz, libpng,
# double-conversion and BLAKE2 (Qt's copies), and no ICU (Qt's own text code does the job). Left
# out: regular expressions (PCRE) and processes, which only the tests use, and they are not built
# with this Qt.
qt_configure=(
    -release -static -optimize-size
    -nomake examples -nomake tests
    -xcb -bundled-xcb-xinput -no-opengl -no-egl -dbus-runtime -no-icu -no-glib
    -fontconfig -system-freetype -qt-harfbuzz -system-zlib -qt-libpng -no-libjpeg -no-pcre
    -qt-doubleconversion -qt-libb2 -no-zstd -no-libudev
    -no-evdev -no-libinput -no-mtdev -no-tslib -no-linuxfb -no-kms -no-gbm -no-eglfs -no-directfb
    -no-feature-vnc -no-feature-tuiotouch -no-feature-gtk3 -no-feature-xcb-sm
    -no-feature-journald -no-feature-sql -no-feature-network -no-feature-xml
    -no-feature-concurrent -no-feature-printsupport -no-feature-vulkan
    -no-feature-testlib -no-feature-process
    -no-feature-systemtrayicon -no-feature-sessionmanager
    "${qt_unused_features[@]}"
)
# moc, rcc and uic are the host's (the same version): Qt does not build its own tools again.
qt_host_tools="-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DQT_FORCE_FIND_TOOLS=ON"
# As for Windows: every function and datum in a section of its own, so that the program's link
# keeps only what it reaches.
qt_compile_flags="-ffunction-sections -fdata-sections"
# The prefix Qt records in itself, the same on every machine; the program's built-in qt.conf
# points Qt at the program's own folder instead.
qt_recorded_prefix=/opt/velandor-qt
qt_key=$(qt_cache_key "$qt_package_version" "${qt_configure[*]}" "$qt_host_tools" \
    "$qt_compile_flags" "$qt_recorded_prefix")
qt_prefix=$qt_cache/qt-$qt_version-linux-static-$qt_key
mkdir -p "$qt_cache"

# shellcheck disable=SC2086 # the host tools' arguments, one word each
build_static_qt "Qt $qt_version for Linux, static" "$qt_prefix" "$qt_key" --linux-portable \
    $qt_host_tools
[ "${1:-}" = "--qt-only" ] && exit 0

# --- xkbcommon, static, built once ---------------------------------------------------------------
# Xfce, MATE and a minimal Arch have no libxkbcommon-x11, and a program that names a missing
# library is stopped by the loader before it can say a word: it is linked in, from Debian's own
# source. libxkbcommon-x11 reaches into libxkbcommon's private structures, so the two must be of
# one version: libxkbcommon comes in too, and the system's, whatever its version, is never mixed
# with it. The keymap comes from the X server; the compose tables are read from the system's
# X locale folder (XLOCALEDIR moves it), as the system's own library reads them.
xkb_package_version=$(dpkg-query -W -f='${Version}' libxkbcommon-dev)
xkb_options=(--prefix=/usr --buildtype=release -Ddefault_library=static -Denable-x11=true
    -Denable-wayland=false -Denable-docs=false -Denable-tools=false -Denable-xkbregistry=false)
xkb_key=$(printf '%s\n' "$xkb_package_version" "${xkb_options[*]}" "$qt_compile_flags" |
    sha256sum | cut -c1-12)
xkb_prefix=$qt_cache/xkbcommon-${xkb_package_version%%-*}-static-$xkb_key
if [ ! -f "$xkb_prefix/.complete" ]; then
    xkb_work=$qt_cache/xkbcommon-build-$xkb_key
    rm -rf "$xkb_work" "$xkb_prefix"
    mkdir -p "$xkb_work" "$xkb_prefix/lib"
    (CDPATH='' cd -P -- "$xkb_work" && apt-get source -q "libxkbcommon=$xkb_package_version" >/dev/null)
    xkb_src=$(find "$xkb_work" -maxdepth 1 -type d -name 'libxkbcommon-*' | head -n1)
    CFLAGS="-Os $qt_compile_flags -ffile-prefix-map=$xkb_work=/xkbcommon" \
        meson setup "${xkb_options[@]}" "$xkb_work/build" "$xkb_src" >/dev/null
    ninja -C "$xkb_work/build" libxkbcommon.a libxkbcommon-x11.a >/dev/null
    cp "$xkb_work/build/libxkbcommon.a" "$xkb_work/build/libxkbcommon-x11.a" "$xkb_prefix/lib/"
    touch "$xkb_prefix/.complete"
    rm -rf "$xkb_work"
fi
echo "xkbcommon $xkb_package_version, static: $xkb_prefix"

# --- Velandor -----------------------------------------------------------------------------------
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)}
out="$root/build-linux"
# CMake's cache keeps the Qt it found first: a build made against another Qt starts afresh.
if [ -f "$out/CMakeCache.txt" ] &&
    ! grep -qxF "Qt6_DIR:PATH=$qt_prefix/lib/cmake/Qt6" "$out/CMakeCache.txt"; then
    rm -rf "$out"
fi
werror=OFF
[ "${CI:-}" = true ] && werror=ON
started=$(date +%s)
"$qt_prefix/bin/qt-cmake" -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DVELANDOR_PORTABLE=ON -DVELANDOR_BUILD_TESTS=OFF -DVELANDOR_XKBCOMMON_ARCHIVES="$xkb_prefix/lib" \
    -DVELANDOR_WARNINGS_AS_ERRORS="$werror" >/dev/null
cmake --build "$out" --parallel "$(nproc)" --target velandor
echo "Portable Linux build: $out/velandor ($(($(date +%s) - started)) s)"
