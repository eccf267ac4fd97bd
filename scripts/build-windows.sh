#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Velandor for 64-bit Windows on this Linux machine: installs the MinGW-w64 cross compilers,
# Wine and NSIS, builds Qt for Windows once from the distribution's own qt6-base source into a
# cache outside the tree, then builds build-windows/velandor.exe (runnable in place), the zip and
# the installer.
# usage: scripts/build-windows.sh [--qt-only]   (--qt-only: stop once Qt for Windows is ready)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

run_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        command -v sudo >/dev/null || { echo "'$*' needs root or sudo." >&2; exit 1; }
        sudo "$@"
    fi
}

# --- The toolchain -------------------------------------------------------------------------------
"$root/scripts/install-deps.sh"

# Qt needs MinGW's posix thread model (std::mutex, std::thread); the compilers are named with their
# -posix suffix below because installing the win32 variant moves the unsuffixed alternatives.
packages=(
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev
    wine wine64                       # runs the tests and the packages (64-bit programs only)
    nsis                              # makensis, the installer
    dpkg-dev                          # apt-get source unpacks and patches Qt's source with it
    zip unzip
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    run_as_root apt-get -o DPkg::Lock::Timeout=900 update -q
    run_as_root apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
fi

# --- Qt for Windows, built once ------------------------------------------------------------------
# The same Qt version as the Linux one, whose tools (moc, uic, rcc) the cross build uses.
qt_package_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${qt_package_version%%+*}

# Core, Gui, Widgets, Test and the Windows platform plugin; nothing Velandor does not use.
# direct2d off needs directwrite3 off too (qwindows.dll does not link otherwise); the source
# package drops the Wintab headers, hence no tablet events.
qt_configure=(
    -release -shared -strip
    -xplatform win32-g++
    -qt-host-path /usr
    -nomake examples -nomake tests
    -no-opengl -no-dbus -no-icu -no-glib -no-fontconfig
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent
    -no-feature-printsupport -no-feature-vulkan
    -no-feature-direct2d -no-feature-directwrite3 -no-feature-tabletevent
    -no-feature-testlib_selfcover
    -qt-zlib -qt-libpng -no-libjpeg -qt-pcre
)
cc=x86_64-w64-mingw32-gcc-posix
cxx=x86_64-w64-mingw32-g++-posix
toolchain_text="set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $cc)
set(CMAKE_CXX_COMPILER $cxx)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
"
qt_key=$(printf '%s\n' "$qt_package_version" "${qt_configure[*]}" "$toolchain_text" |
    sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/velandor
qt_prefix=$cache/qt-$qt_version-mingw64-$qt_key
# Kept beside the cached Qt: Qt's own toolchain file loads it for every build made with Qt.
toolchain=$cache/mingw64-posix-$qt_key.cmake
mkdir -p "$cache"
printf '%s' "$toolchain_text" >"$toolchain"

# The marker is written last, so an interrupted build is never taken for a cached one.
if [ -f "$qt_prefix/.complete" ]; then
    echo "Qt $qt_version for Windows: $qt_prefix (cached)"
else
    # apt-get source needs a deb-src entry for the mirror and suites the binaries come from.
    if ! apt-get indextargets 2>/dev/null | grep -q '^Identifier: Sources'; then
        if [ -f /etc/apt/sources.list.d/debian.sources ]; then
            sources=/etc/apt/sources.list.d/velandor-deb-src.sources
            # Each deb822 stanza of the binaries, as a deb-src stanza.
            awk 'BEGIN { RS = ""; ORS = "\n\n" } /(^|\n)Types:[^\n]*deb( |\n|$)/ {
                     sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' \
                /etc/apt/sources.list.d/debian.sources | run_as_root tee "$sources" >/dev/null
        else
            sources=/etc/apt/sources.list.d/velandor-deb-src.list
            grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
                run_as_root tee "$sources" >/dev/null
        fi
        echo "No deb-src entry: added $sources (source packages of the configured suites)."
        run_as_root apt-get -o DPkg::Lock::Timeout=900 update -q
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
        "$src/configure" -prefix "$qt_prefix" "${qt_configure[@]}" -- \
            -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
        cmake --build . --parallel "$(nproc)"
        cmake --install .
    )
    touch "$qt_prefix/.complete"
    rm -rf "$work"
    echo "Qt $qt_version for Windows built in $(($(date +%s) - started)) s: $qt_prefix"
fi
[ "${1:-}" = "--qt-only" ] && exit 0

# --- Velandor -----------------------------------------------------------------------------------
out="$root/build-windows"
"$qt_prefix/bin/qt-cmake" -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" -DVELANDOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$out" --parallel "$(nproc)"

# Everything velandor.exe needs beside it: Qt's libraries and plugins, MinGW's runtime, Qt's
# French texts, and a qt.conf that tells Qt to look for them there. (Its two faces are put in
# the build's fonts folder by the build itself, for the tests too.)
deploy=(
    "$qt_prefix/bin/Qt6Core.dll" "$qt_prefix/bin/Qt6Gui.dll" "$qt_prefix/bin/Qt6Widgets.dll"
)
for dll in libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll; do
    deploy+=("$("$cxx" -print-file-name="$dll")")
done
plugins=(platforms/qwindows.dll)
for file in "$qt_prefix"/plugins/{styles,imageformats}/*.dll; do
    [ -e "$file" ] && plugins+=("${file#"$qt_prefix/plugins/"}")
done
translations=(/usr/share/qt6/translations/qtbase_fr.qm)

# The program's folder as it is shipped, runnable where it is.
deploy_to() {
    local dir=$1 file
    mkdir -p "$dir/translations"
    for file in "${deploy[@]}"; do
        x86_64-w64-mingw32-strip --strip-unneeded -o "$dir/$(basename "$file")" "$file"
    done
    for file in "${plugins[@]}"; do
        mkdir -p "$dir/$(dirname "$file")"
        cp "$qt_prefix/plugins/$file" "$dir/$file"
    done
    cp "${translations[@]}" "$dir/translations/"
    printf '[Paths]\r\nPrefix=.\r\nPlugins=.\r\nTranslations=translations\r\n' >"$dir/qt.conf"
}
deploy_to "$out"

# The packages: the folder as a zip, and an installer.
version=$(cat "$out/product-version.txt")
name=Velandor-$version
stage=$out/package/$name
rm -rf "$out/package"
mkdir -p "$stage"
cp "$out/velandor.exe" "$stage/"
deploy_to "$stage"
sed 's/$/\r/' "$root/LICENSE" >"$stage/LICENSE.txt"
# The two faces the windows are drawn with (the build puts them in its fonts folder), with their
# copyright and licence: they come from Wine, under the LGPL.
cp -r "$out/fonts" "$stage/"
sed 's/$/\r/' /usr/share/doc/fonts-wine/copyright >"$stage/fonts/copyright.txt"
sed 's/$/\r/' /usr/share/common-licenses/LGPL-2.1 >"$stage/fonts/LGPL-2.1.txt"
(cd "$out/package" && rm -f "../$name-windows-x64.zip" && zip -q -r -9 "../$name-windows-x64.zip" "$name")

# The uninstaller removes exactly the files it installed, then the folders they were in.
uninstall_list=$out/package/uninstall-files.nsh
(
    cd "$stage"
    find . -type f | sed 's|^\./||; s|/|\\|g; s|.*|Delete "$INSTDIR\\&"|'
    find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|RMDir "$INSTDIR\\&"|'
) >"$uninstall_list"
makensis -V2 -INPUTCHARSET UTF8 \
    -DVERSION="$version" -DFILE_VERSION="$(cat "$out/file-version.txt")" \
    -DSTAGE="$stage" -DUNINSTALL_LIST="$uninstall_list" -DICON="$root/resources/velandor.ico" \
    -DOUTFILE="$out/$name-setup.exe" "$root/resources/velandor.nsi"

echo "Windows build: $out/velandor.exe, $out/$name-windows-x64.zip, $out/$name-setup.exe"
