#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Velandor for 64-bit Windows on this Linux machine: a static Qt for Windows once, from the
# distribution's own qt6-base source, into a cache outside the tree, then build-windows/velandor.exe
# (one file, runnable anywhere). The toolchain comes first: scripts/install-deps.sh --windows.
# The zip and the installer are scripts/package-windows.sh's.
# usage: scripts/build-windows.sh [--qt-only]   (--qt-only: stop once Qt for Windows is ready)
set -euo pipefail
root=$(CDPATH='' cd -P -- "$(dirname -- "$0")/.." && pwd)

# shellcheck source=scripts/static-qt.sh
source "$root/scripts/static-qt.sh"

# --- The host ------------------------------------------------------------------------------------
require_bookworm_host "The Windows build" "the release's Windows packages"

# --- The toolchain -------------------------------------------------------------------------------
require_windows_toolchain

# --- Qt for Windows, built once ------------------------------------------------------------------
# The same Qt version as the Linux one, whose tools (moc, uic, rcc) the cross build uses.
take_host_qt_version

# A static Qt, so that velandor.exe is one file: Core, Gui, Widgets, Test and the Windows platform
# plugin, with the runtime of MinGW linked in, optimised for size, and without what neither the
# program nor its tests use (file watching serves only the Linux pad's wake-up). direct2d off
# needs directwrite3 off too; the source package drops the Wintab headers, hence no tablet events.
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
    -no-feature-filesystemwatcher
    "${qt_unused_features[@]}"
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
qt_key=$(qt_cache_key "$qt_package_version" "${qt_configure[*]}" "$qt_compile_flags" \
    "$toolchain_text" "$qt_recorded_prefix")
qt_prefix=$qt_cache/qt-$qt_version-mingw64-static-$qt_key
# Kept beside the cached Qt: Qt's own toolchain file loads it for every build made with Qt.
toolchain=$qt_cache/mingw64-posix-$qt_key.cmake
mkdir -p "$qt_cache"
printf '%s' "$toolchain_text" >"$toolchain"

build_static_qt "Qt $qt_version for Windows" "$qt_prefix" "$qt_key" --windows \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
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
