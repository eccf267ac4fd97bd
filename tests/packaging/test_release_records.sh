#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The check release.sh starts with: it passes on the sources as they are, and stops on each
# record that names another version than project().
set -euo pipefail
source_root=$(CDPATH='' cd -P -- "$(dirname -- "$0")/../.." && pwd)
check="$source_root/scripts/check-release-records.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A copy of the three records, planted with one mismatch at a time.
copy() {
    rm -rf "$work/src"
    mkdir -p "$work/src/cmake" "$work/src/resources/debian"
    cp "$source_root/CMakeLists.txt" "$work/src/"
    cp "$source_root/cmake/Packaging.cmake" "$work/src/cmake/"
    cp "$source_root/resources/debian/changelog.in" "$work/src/resources/debian/"
}

copy
bash "$check" "$work/src" || { echo "FAIL: the sources as they are were refused" >&2; exit 1; }

failures=0
expect_refused() {
    local what=$1 expected=$2
    if bash "$check" "$work/src" 2>"$work/said"; then
        echo "FAIL: $what was let through" >&2
        failures=$((failures + 1))
    elif ! grep -q "$expected" "$work/said"; then
        echo "FAIL: $what was refused without naming $expected:" >&2
        cat "$work/said" >&2
        failures=$((failures + 1))
    else
        echo "PASS: $what refused"
    fi
}

copy
sed -i 's/^project(Velandor VERSION [0-9.]*/project(Velandor VERSION 9.7.0.0/' "$work/src/CMakeLists.txt"
expect_refused "a new version without its date and changelog entry" "Packaging.cmake"
copy
sed -i 's/^set(VELANDOR_RELEASE_DATE_OF ".*")/set(VELANDOR_RELEASE_DATE_OF "0.9")/' \
    "$work/src/cmake/Packaging.cmake"
expect_refused "a date of another version" "release date"
copy
sed -i 's/^set(VELANDOR_RELEASE_DATE ".*")/set(VELANDOR_RELEASE_DATE "2026-13-45")/' \
    "$work/src/cmake/Packaging.cmake"
expect_refused "a date that is no date" "no date"
copy
sed -i '1s/^velandor ([^-]*-/velandor (0.9-/' "$work/src/resources/debian/changelog.in"
expect_refused "a changelog whose top entry is of another version" "changelog.in"

echo "$((4 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
