#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of Velandor for the release this machine runs (velandor_1.2-1+deb12 on
# Debian 12), into OUT_DIR, and checks it with this release's lintian. The same CPack
# configuration that the packaging test builds and inspects; reproducible: the times come from
# SOURCE_DATE_EPOCH (the last commit's by default) and no build path goes into the program.
# usage: scripts/package-deb.sh OUT_DIR
set -euo pipefail
root=$(CDPATH='' cd -P -- "$(dirname -- "$0")/.." && pwd)
out=$(mkdir -p "${1:?usage: scripts/package-deb.sh OUT_DIR}" && CDPATH='' cd -P -- "$1" && pwd)
"$root/scripts/install-deps.sh"

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
. /etc/os-release
suffix=
[ "${ID:-}" = debian ] && [ -n "${VERSION_ID:-}" ] && suffix="+deb${VERSION_ID%%.*}"

dir="$root/build-package"
rm -rf "$dir"
flags="-ffile-prefix-map=$root/= -ffile-prefix-map=$dir/="
"$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Release \
    -DVELANDOR_BUILD_TESTS=OFF -DVELANDOR_BUILD_BENCH=OFF \
    -DVELANDOR_DEBIAN_VERSION_SUFFIX="$suffix" -DCMAKE_CXX_FLAGS="$flags"
(cd "$dir" && cpack -G DEB -B "$dir/cpack" >/dev/null)
package=$(find "$dir/cpack" -maxdepth 1 -name '*.deb' | head -n1)
lintian --fail-on error,warning --tag-display-limit 0 "$package"
cp "$package" "$out/"
echo "$out/$(basename "$package")"
