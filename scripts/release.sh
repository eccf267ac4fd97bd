#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes what a release of Velandor publishes, into dist/, from the last commit:
#   velandor-VERSION.tar.gz                 the source, as git archive sees it
#   velandor_VERSION-1+deb12_amd64.deb      built in a Debian 12 root (scripts/package-deb.sh)
#   velandor_VERSION-1+deb13_amd64.deb      built in a Debian 13 root
#   Velandor-VERSION-windows-x64.zip        velandor.exe and its licence texts
#   Velandor-VERSION-setup.exe              the Windows installer
#   Velandor-VERSION-linux-x86_64.tar.gz    the portable Linux program, for any distribution
#   SHA256SUMS                              the checksums of all six
# Reproducible: every time comes from the last commit (SOURCE_DATE_EPOCH), so that another clone,
# in another directory, at another time, makes the same bytes. Each package is checked before it
# is published: the .deb files install with apt on a fresh root of their release and start there,
# the Windows program starts under Wine alone in an empty folder, and the portable Linux program
# passes its checks on fresh Debian 12 and 13 roots without Qt.
# Runs on a Debian 12 host (the Windows build's), as root or with sudo.
# usage: scripts/release.sh
set -euo pipefail
root=$(CDPATH='' cd -P -- "$(dirname -- "$0")/.." && pwd)
# shellcheck source=scripts/debian-root.sh
source "$root/scripts/debian-root.sh"
cd "$root"

if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "Uncommitted changes: a release is made of a commit. Commit or stash them first." >&2
    exit 1
fi
# The release's date and changelog entry name its version, or nothing is built.
bash "$root/scripts/check-release-records.sh"
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
started=$SECONDS
version=$(sed -n 's/^project(Velandor VERSION \([0-9]*\)\.\([0-9]*\)\..*/\1.\2/p' CMakeLists.txt)
[ -n "$version" ] || { echo "No version in CMakeLists.txt's project()." >&2; exit 1; }
dist="$root/dist"
rm -rf "$dist"
mkdir -p "$dist"

# --- The source ---------------------------------------------------------------------------------
# git archive sorts the entries, gives them the commit's time and owner 0; gzip -n adds no name or
# time of its own.
git archive --format=tar --prefix="velandor-$version/" HEAD | gzip -9n >"$dist/velandor-$version.tar.gz"

# --- The Debian packages ------------------------------------------------------------------------
# Built in a fresh root of each release from a clone at the same place, so that no path of this
# machine goes into them; then installed with apt on another fresh root and started there.
for release in bookworm trixie; do
    debian_root_enter "$release"
    as_root git clone --quiet --no-hardlinks "$root" "$DEBIAN_ROOT/root/velandor"
    debian_root_run bash -c 'cd /root/velandor && bash scripts/package-deb.sh /root/out'
    package=$(find "$DEBIAN_ROOT/root/out" -name '*.deb')
    cp "$package" "$dist/"
    debian_root_leave

    debian_root_enter "$release"
    as_root cp "$dist/$(basename "$package")" "$root/scripts/check-deb-install.sh" \
        "$DEBIAN_ROOT/root/"
    debian_root_run timeout 600 bash /root/check-deb-install.sh "/root/$(basename "$package")"
    debian_root_leave
done

# --- Windows ------------------------------------------------------------------------------------
# The same build and packages that CI tests (scripts/package-windows.sh), then the program alone in
# an empty folder, under a Wine prefix of its own.
bash "$root/scripts/package-windows.sh"
cp "build-windows/Velandor-$version-windows-x64.zip" "build-windows/Velandor-$version-setup.exe" \
    "$dist/"
bash "$root/scripts/check-windows-zip.sh" "$dist/Velandor-$version-windows-x64.zip"

# --- Any Linux ----------------------------------------------------------------------------------
# The same build and tarball that CI checks (scripts/package-linux.sh), checked again on fresh
# roots as a player would run it.
bash "$root/scripts/package-linux.sh"
cp "build-linux/Velandor-$version-linux-x86_64.tar.gz" "$dist/"
bash "$root/scripts/check-linux-portable.sh" "$dist/Velandor-$version-linux-x86_64.tar.gz"

# --- Checksums ----------------------------------------------------------------------------------
(cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort |
    xargs sha256sum >SHA256SUMS)
echo
echo "Release $version in $dist after $((SECONDS - started)) s:"
cat "$dist/SHA256SUMS"
