#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows version (scripts/build-windows.sh) and makes its packages beside it, in
# build-windows/: Velandor-VERSION-windows-x64.zip (velandor.exe and its licence texts) and
# Velandor-VERSION-setup.exe (the installer). Reproducible: the times come from SOURCE_DATE_EPOCH
# (the last commit's by default), and the zip holds no owner or local time.
# usage: scripts/package-windows.sh
set -euo pipefail
root=$(CDPATH='' cd -P -- "$(dirname -- "$0")/.." && pwd)
# shellcheck source=scripts/licence-texts.sh
source "$root/scripts/licence-texts.sh"
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)}
"$root/scripts/install-deps.sh" --windows
bash "$root/scripts/build-windows.sh"

out="$root/build-windows"

# velandor.exe needs nothing beside it; the texts say under which licences it and what it holds
# come.
version=$(cat "$out/product-version.txt")
name=Velandor-$version
stage=$out/package/$name
rm -rf "$out/package"
mkdir -p "$stage"
cp "$out/velandor.exe" "$stage/"
crlf() { sed 's/$/\r/' "$@"; }
{
    licence_texts_head "$root/resources/windows/license-notice.txt" "$version"
    printf '\n\n%s\n\n' "=== The MinGW-w64 runtime: copyright and licences, as Debian lists them ==="
    cat /usr/share/doc/mingw-w64-x86-64-dev/copyright
} | crlf >"$stage/LICENSE.txt"
# The two faces built into the program come from Wine, under the LGPL.
crlf /usr/share/doc/fonts-wine/copyright >"$stage/FONTS-COPYRIGHT.txt"
crlf /usr/share/common-licenses/LGPL-2.1 >"$stage/FONTS-LGPL-2.1.txt"
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

# Entries in a fixed order, with the fixed times, and no extra fields (owner, local times).
(
    cd "$out/package"
    rm -f "../$name-windows-x64.zip"
    find "$name" -type f | LC_ALL=C sort | TZ=UTC zip -q -X -D -9 "../$name-windows-x64.zip" -@
)

makensis -V2 -INPUTCHARSET UTF8 \
    -DVERSION="$version" -DFILE_VERSION="$(cat "$out/file-version.txt")" \
    -DSTAGE="$stage" -DICON="$root/resources/velandor.ico" \
    -DOUTFILE="$out/$name-setup.exe" "$root/resources/velandor.nsi"

echo "$out/$name-windows-x64.zip"
echo "$out/$name-setup.exe"
