#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Velandor and runs every test; exits non-zero on any failure.
# usage: scripts/test.sh [--sanitize]   (--sanitize: AddressSanitizer and UBSan, in build-asan/)
# A skipped test is listed at the end; under CI (CI=true) it fails the run.
set -euo pipefail
root=$(CDPATH='' cd -P -- "$(dirname -- "$0")/.." && pwd)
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

# Skipped tests are listed, and fail the run under CI.
bash "$root/scripts/report-skipped.sh" "$results" || status=1
exit "$status"
