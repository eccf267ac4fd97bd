#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Velandor and runs every test; exits non-zero on any failure.
# usage: scripts/test.sh [--sanitize]   (--sanitize: AddressSanitizer and UBSan, in build-asan/)
# A skipped test is listed at the end; under CI (CI=true) it fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

dir="$root/build"
options=()
if [ "${1:-}" = "--sanitize" ]; then
    dir="$root/build-asan"
    options=(-DVELANDOR_SANITIZE=ON -DVELANDOR_BUILD_BENCH=OFF)
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
fi
"$root/scripts/build.sh" "$dir" "${options[@]}"
cd "$dir"
results="$dir/ctest-results.xml"
rm -f "$results"
status=0
# The whole output of every test goes into the results, so that no SKIP line is cut off.
ctest --output-on-failure --parallel "$(nproc)" --timeout 300 \
    --output-junit "$results" --test-output-size-passed 10000000 || status=$?

# Skipped: what CTest did not run or marked skipped, and any test whose output has a SKIP line.
[ -f "$results" ] || { echo "CTest wrote no results ($results)." >&2; exit 1; }
skipped=$(awk '
    /<testcase / { match($0, /name="[^"]*"/); name = substr($0, RSTART + 6, RLENGTH - 7) }
    /<testcase .*status="(notrun|disabled)"/ || /^SKIP   : / || /<system-out>SKIP   : / {
        if (!(name in seen)) { seen[name] = 1; print name }
    }' "$results")
if [ -n "$skipped" ]; then
    echo
    echo "Skipped tests (each one's SKIP lines are in $results):"
    printf '    %s\n' $skipped
    if [ "${CI:-}" = true ]; then
        echo "Under CI a skipped test fails the run." >&2
        status=1
    fi
fi
exit "$status"
