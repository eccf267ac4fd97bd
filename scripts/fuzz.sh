#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang and libFuzzer (in build-fuzz/): the settings-file writer's
# and Steam's VDF reader's (the Wine prefix search), and runs each for a bounded time; exits
# non-zero when one finds a failing input (saved in build-fuzz/).
# usage: scripts/fuzz.sh SECONDS   (each target runs that long)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: scripts/fuzz.sh SECONDS}
dir="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELANDOR_FUZZ=ON -DVELANDOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target profile_fuzz vdf_fuzz

# New inputs go to the first corpus directory; the golden files seed it.
mkdir -p "$dir/corpus"
"$dir/tests/fuzz/profile_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$dir/" -print_final_stats=1 "$dir/corpus" "$root/tests/writer/fixtures"

# Steam's files seed the VDF reader's corpus: the fixture homes hold both forms of
# libraryfolders.vdf, app manifests and damaged ones.
mkdir -p "$dir/corpus-vdf"
"$dir/tests/fuzz/vdf_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$dir/vdf-" -print_final_stats=1 "$dir/corpus-vdf" \
    "$root/tests/prefixes/fixtures"
