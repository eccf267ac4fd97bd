#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Velandor for 64-bit Windows on this Linux machine: a static Qt for Windows once, from the
# distribution's own qt6-base source, into a cache outside the tree, then build-windows/velandor.exe
# (one file, runnable anywhere). The toolchain comes first: scripts/install-deps.sh --windows.
# The zip and the installer are scripts/package-windows.sh's.
# usage: scripts/build-windows.sh [--qt-only]   (--qt-only: stop once Qt for Windows is ready)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"

# --- The host ------------------------------------------------------------------------------------
# Qt for Windows is built from the host's own qt6-base source with the host's MinGW-w64; the
# configuration below is built and tested with Debian 12's (Qt 6.4.2, GCC 12). Another host would
# build another Qt with other compilers, untested: stop before spending an hour on it.
. /etc/os-release
if [ "${ID:-}" != debian ] || [ "${VERSION_CODENAME:-}" != bookworm ]; then
    echo "The Windows build runs on a Debian 12 (bookworm) host only;" \
        "this is ${PRETTY_NAME:-unknown}." >&2
    echo "On another machine, run it in a Debian 12 root, or use the release's Windows packages." >&2
    exit 1
fi

# --- The toolchain -------------------------------------------------------------------------------
require_windows_toolchain

# --- Qt for Windows, built once ------------------------------------------------------------------
# The same Qt version as the Linux one, whose tools (moc, uic, rcc) the cross build uses.
qt_package_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${qt_package_version%%+*}

# A static Qt, so that velandor.exe is one file: Core, Gui, Widgets, Test and the Windows platform
# plugin, with the runtime of MinGW linked in, optimised for size, and without what neither the
# program nor its tests use. direct2d off needs directwrite3 off too; the source package drops the
# Wintab headers, hence no tablet events.
qt_configure=(
    -release -static -static-runtime -optimize-size
    -xplatform win32-g++
    -qt-host-path /usr
    -nomake examples -nomake tests
    -no-opengl -no-dbus -no-icu -no-glib -no-fontconfig
    -qt-zlib -qt-libpng -no-libjpeg -qt-pcre -qt-freetype -qt-harfbuzz
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent
    -no-feature-printsupport -no-feature-vulkan
    -no-feature-direct2d -no-feature-directwrite3 -no-feature-tabletevent
    -no-feature-testlib_selfcover
    -no-feature-style-windowsvista -no-feature-systemtrayicon -no-feature-sessionmanager
    -no-feature-pdf -no-feature-movie -no-feature-gif
    -no-feature-textodfwriter -no-feature-textmarkdownreader -no-feature-textmarkdownwriter
    -no-feature-graphicsview -no-feature-graphicseffect
    -no-feature-mdiarea -no-feature-dockwidget -no-feature-toolbox -no-feature-calendarwidget
    -no-feature-datetimeedit -no-feature-dial -no-feature-lcdnumber -no-feature-keysequenceedit
    -no-feature-fontcombobox -no-feature-splashscreen -no-feature-syntaxhighlighter
    -no-feature-textbrowser -no-feature-undoview -no-feature-columnview
    -no-feature-datawidgetmapper
    -no-feature-colordialog -no-feature-fontdialog -no-feature-filedialog -no-feature-inputdialog
    -no-feature-progressdialog -no-feature-errormessage -no-feature-wizard
)
# Every function and datum of Qt, its bundled libraries included, in a section of its own: the
# program's link keeps only those it reaches. (Link-time optimisation would compile every file
# twice, code and bytecode, for a program under 0.1 % smaller.)
qt_compile_flags="-ffunction-sections -fdata-sections"
cc=x86_64-w64-mingw32-gcc-posix
cxx=x86_64-w64-mingw32-g++-posix
# The archiver and indexer of the same compilers, named as the compilers are.
toolchain_text="set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $cc)
set(CMAKE_CXX_COMPILER $cxx)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR /usr/bin/x86_64-w64-mingw32-gcc-ar-posix CACHE FILEPATH \"\")
set(CMAKE_RANLIB /usr/bin/x86_64-w64-mingw32-gcc-ranlib-posix CACHE FILEPATH \"\")
set(CMAKE_C_COMPILER_AR /usr/bin/x86_64-w64-mingw32-gcc-ar-posix CACHE FILEPATH \"\")
set(CMAKE_CXX_COMPILER_AR /usr/bin/x86_64-w64-mingw32-gcc-ar-posix CACHE FILEPATH \"\")
set(CMAKE_C_COMPILER_RANLIB /usr/bin/x86_64-w64-mingw32-gcc-ranlib-posix CACHE FILEPATH \"\")
set(CMAKE_CXX_COMPILER_RANLIB /usr/bin/x86_64-w64-mingw32-gcc-ranlib-posix CACHE FILEPATH \"\")
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
"
# The prefix that Qt records in itself (QLibraryInfo), the same on every machine so that no
# machine's cache path goes into velandor.exe; Qt is installed there under a staging directory,
# then moved into the cache (its CMake files find it wherever it is).
qt_recorded_prefix=/opt/velandor-qt
qt_key=$(printf '%s\n' "$qt_package_version" "${qt_configure[*]}" "$qt_compile_flags" \
    "$toolchain_text" "$qt_recorded_prefix" | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/velandor
qt_prefix=$cache/qt-$qt_version-mingw64-static-$qt_key
# Kept beside the cached Qt: Qt's own toolchain file loads it for every build made with Qt.
toolchain=$cache/mingw64-posix-$qt_key.cmake
mkdir -p "$cache"
printf '%s' "$toolchain_text" >"$toolchain"

# The marker is written last, so an interrupted build is never taken for a cached one.
if [ -f "$qt_prefix/.complete" ]; then
    echo "Qt $qt_version for Windows: $qt_prefix (cached)"
else
    if ! has_source_entry; then
        echo "Qt for Windows is built from qt6-base's source, and apt has no deb-src entry." >&2
        echo "Add one with: bash scripts/install-deps.sh --windows" >&2
        exit 1
    fi

    work=$cache/qt-build-$qt_key
    rm -rf "$work" "$qt_prefix"
    mkdir -p "$work"
    started=$(date +%s)
    (cd "$work" && apt-get source -q "qt6-base=$qt_package_version")
    src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
    mkdir -p "$work/build"
    (
        cd "$work/build"
        # The configure line is recorded here and in the cache's key.
        # The build's own paths do not go into the libraries (nor into what links them).
        "$src/configure" -prefix "$qt_recorded_prefix" "${qt_configure[@]}" -- \
            -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DCMAKE_C_FLAGS="$qt_compile_flags -ffile-prefix-map=$work=/qt" \
            -DCMAKE_CXX_FLAGS="$qt_compile_flags -ffile-prefix-map=$work=/qt" \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
        cmake --build . --parallel "$(nproc)"
        DESTDIR="$work/staging" cmake --install .
    )
    mv "$work/staging$qt_recorded_prefix" "$qt_prefix"
    touch "$qt_prefix/.complete"
    rm -rf "$work"
    echo "Qt $qt_version for Windows built in $(($(date +%s) - started)) s: $qt_prefix"
fi
[ "${1:-}" = "--qt-only" ] && exit 0

# --- Velandor -----------------------------------------------------------------------------------
# The same bytes from any clone, any directory, any time: the times the packages record are the
# last commit's (or SOURCE_DATE_EPOCH's, when the caller sets it).
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)}
out="$root/build-windows"
# CMake's cache keeps the Qt it found first: a build made against another Qt starts afresh.
if [ -f "$out/CMakeCache.txt" ] &&
    ! grep -qxF "Qt6_DIR:PATH=$qt_prefix/lib/cmake/Qt6" "$out/CMakeCache.txt"; then
    rm -rf "$out"
fi
werror=OFF
[ "${CI:-}" = true ] && werror=ON
"$qt_prefix/bin/qt-cmake" -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" -DVELANDOR_WARNINGS_AS_ERRORS="$werror" >/dev/null
cmake --build "$out" --parallel "$(nproc)"

echo "Windows build: $out/velandor.exe"
