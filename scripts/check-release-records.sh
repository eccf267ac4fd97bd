#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the records a release carries name the version it is of: the release date's
# version (cmake/Packaging.cmake) and the Debian changelog's top entry both name the version of
# project() in CMakeLists.txt. scripts/release.sh runs it before it builds anything.
# usage: scripts/check-release-records.sh [SOURCE_ROOT]   (default: this clone)
set -euo pipefail
root=${1:-$(CDPATH='' cd -P -- "$(dirname -- "$0")/.." && pwd)}

version=$(sed -n 's/^project(Velandor VERSION \([0-9]*\)\.\([0-9]*\)\..*/\1.\2/p' "$root/CMakeLists.txt")
date_of=$(sed -n 's/^set(VELANDOR_RELEASE_DATE_OF "\(.*\)")$/\1/p' "$root/cmake/Packaging.cmake")
date=$(sed -n 's/^set(VELANDOR_RELEASE_DATE "\(.*\)")$/\1/p' "$root/cmake/Packaging.cmake")
# The top entry's version, before its package revision: "velandor (1.2-@…@) unstable; …".
changelog=$(sed -n '1s/^velandor (\([^-)]*\)-.*/\1/p' "$root/resources/debian/changelog.in")

status=0
fail() {
    echo "$1" >&2
    status=1
}
[ -n "$version" ] || fail "No version in CMakeLists.txt's project()."
date -u -d "$date" +%F >/dev/null 2>&1 && [ "$(date -u -d "$date" +%F)" = "$date" ] ||
    fail "cmake/Packaging.cmake: the release date '$date' is no date (YYYY-MM-DD)."
[ "$date_of" = "$version" ] ||
    fail "cmake/Packaging.cmake: the release date $date is of version '$date_of', and project() says $version: give the release its date."
[ "$changelog" = "$version" ] ||
    fail "resources/debian/changelog.in: the top entry is of version '$changelog', and project() says $version: add the release's entry."
exit "$status"
