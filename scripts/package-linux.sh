#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the portable Linux version (scripts/build-linux.sh), checks that it needs of the system
# only what every desktop has, and makes build-linux/Velandor-VERSION-linux-x86_64.tar.gz: one
# folder Velandor-VERSION/ with the program, install.sh (a menu entry and the icons for the
# user), the desktop entry and icons it installs, and the licence texts. Reproducible: the times
# come from SOURCE_DATE_EPOCH (the last commit's by default), the tarball holds no owner or local
# time.
# usage: scripts/package-linux.sh
set -euo pipefail
root=$(CDPATH='' cd -P -- "$(dirname -- "$0")/.." && pwd)
# shellcheck source=scripts/licence-texts.sh
source "$root/scripts/licence-texts.sh"
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)}
started=$(date +%s)
"$root/scripts/install-deps.sh" --linux-portable
bash "$root/scripts/build-linux.sh"
out="$root/build-linux"
program=$out/velandor

# --- What it needs of the system -----------------------------------------------------------------
# Every library it names must be one that every desktop has: one that the packages of
# linux_portable_runtime_packages ship (as this machine has them), or glibc's or GCC's runtime.
# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"
mapfile -t allowed < <(dpkg-query -L libc6 libstdc++6 libgcc-s1 \
    "${linux_portable_runtime_packages[@]}" | grep -E '/[^/]+\.so\.[0-9]+$' |
    sed 's|.*/||' | sort -u)
mapfile -t needed < <(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')
refused=()
for library in "${needed[@]}"; do
    printf '%s\n' "${allowed[@]}" | grep -qxF "$library" || refused+=("$library")
done
if [ ${#refused[@]} -ne 0 ]; then
    echo "The portable program needs what not every desktop has: ${refused[*]}." >&2
    echo "Link it in, or build the static Qt without it (scripts/build-linux.sh)." >&2
    echo "What every desktop has: ${linux_portable_runtime_packages[*]} (scripts/packages.sh)." >&2
    exit 1
fi
# No run path: its libraries are the system's, never from a folder named when it was built, nor
# from the folder it is started in (an empty entry).
run_path=$(objdump -p "$program" | awk '$1 == "RUNPATH" || $1 == "RPATH" { print $1 " [" $2 "]" }')
if [ -n "$run_path" ]; then
    echo "The portable program has a run path ($run_path): it would look there for its libraries" \
        "on the player's machine." >&2
    exit 1
fi
# The newest glibc it asks for must be 2.34 at most (SteamOS 3.4.4's); libstdc++ is linked in, and
# should it come back, GCC 12's at most.
newest() {
    objdump -T "$program" | { grep -o "($1_[0-9.]*)" || true; } | tr -d '()' | sed "s/^$1_//" |
        sort -V | tail -n1
}
glibc=$(newest GLIBC)
glibcxx=$(newest GLIBCXX)
too_new() { [ "$(printf '%s\n%s\n' "$1" "$2" | sort -V | tail -n1)" != "$2" ]; }
if too_new "$glibc" 2.34 || too_new "${glibcxx:-0}" 3.4.30; then
    echo "The portable program needs glibc $glibc and libstdc++ GLIBCXX_$glibcxx:" \
        "at most 2.34 and 3.4.30 run everywhere it is meant to." >&2
    objdump -T "$program" | grep -E "GLIBC_2\.3[5-9]|GLIBC_2\.[4-9]" >&2 || true
    exit 1
fi
echo "The portable program needs: ${needed[*]}; glibc $glibc, GLIBCXX_${glibcxx:-(none)}."

# --- The folder ---------------------------------------------------------------------------------
version=$(sed -n 's/^project(Velandor VERSION \([0-9]*\)\.\([0-9]*\)\..*/\1.\2/p' "$root/CMakeLists.txt")
name=Velandor-$version
stage=$out/package/$name
rm -rf "$out/package"
mkdir -p "$stage/share/applications"
install -m 755 "$program" "$stage/velandor"
install -m 755 "$root/resources/linux/install.sh" "$stage/install.sh"
install -m 644 "$root/resources/velandor.desktop" "$stage/share/applications/velandor.desktop"
for icon in "$root"/resources/icons/velandor-*.png; do
    size=${icon##*velandor-}
    size=${size%.png}
    install -D -m 644 "$icon" "$stage/share/icons/hicolor/${size}x$size/apps/velandor.png"
done
install -D -m 644 "$root/resources/icons/velandor.svg" \
    "$stage/share/icons/hicolor/scalable/apps/velandor.svg"
{
    licence_texts_head "$root/resources/linux/license-notice.txt" "$version"
    printf '\n\n%s\n\n' "=== yaml-cpp: copyright and licence, as Debian lists them ==="
    cat /usr/share/doc/libyaml-cpp-dev/copyright
    # The libraries linked in: the xcb utilities, xcb-xkb, xkbcommon (of Debian's source, whose
    # copyright its development package carries), SQLite and GCC's C++ library.
    for library in xcb-util xcb-icccm4 xcb-image0 xcb-keysyms1 xcb-render-util0 xcb-xkb \
        xkbcommon sqlite3 stdc++-12; do
        printf '\n\n%s\n\n' "=== lib$library: copyright and licence, as Debian lists them ==="
        cat "/usr/share/doc/lib$library-dev/copyright"
    done
} >"$stage/LICENSE.txt"
# The two faces built into the program come from Wine, under the LGPL.
cp /usr/share/doc/fonts-wine/copyright "$stage/FONTS-COPYRIGHT.txt"
cp /usr/share/common-licenses/LGPL-2.1 "$stage/FONTS-LGPL-2.1.txt"
chmod -R u=rwX,go=rX "$stage"

# --- The tarball --------------------------------------------------------------------------------
# Entries sorted, with the commit's time, owner 0 and no names of this machine; gzip -n adds no
# name or time of its own.
tarball=$out/$name-linux-x86_64.tar.gz
tar -C "$out/package" --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 \
    --numeric-owner --format=gnu -cf - "$name" | gzip -9n >"$tarball"
size=$(stat -c %s "$tarball")
if [ "$size" -gt $((8 * 1024 * 1024)) ]; then
    echo "$tarball is $size bytes, more than 8 MiB." >&2
    exit 1
fi
echo "$tarball: $size bytes, made in $(($(date +%s) - started)) s"
