#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Velandor and runs every test; exits non-zero on any failure.
# usage: scripts/test.sh [--sanitize]   (--sanitize: AddressSanitizer and UBSan, in build-asan/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

dir="$root/build"
options=()
if [ "${1:-}" = "--sanitize" ]; then
    dir="$root/build-asan"
    options=(-DVELANDOR_SANITIZE=ON -DVELANDOR_BUILD_BENCH=OFF)
    # Leaks inside Qt, fontconfig and the X libraries are theirs, not ours.
    export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
fi
"$root/scripts/build.sh" "$dir" "${options[@]}"
cd "$dir"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
