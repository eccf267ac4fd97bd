#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the settings-file writer's fuzz target with clang and libFuzzer (in build-fuzz/) and
# runs it for a bounded time; exits non-zero when it finds a failing input (saved in build-fuzz/).
# usage: scripts/fuzz.sh SECONDS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: scripts/fuzz.sh SECONDS}
dir="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELANDOR_FUZZ=ON -DVELANDOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target profile_fuzz

# New inputs go to the first corpus directory; the golden files seed it.
mkdir -p "$dir/corpus"
"$dir/tests/fuzz/profile_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$dir/" -print_final_stats=1 "$dir/corpus" "$root/tests/writer/fixtures"
