#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang and libFuzzer (in build-fuzz/): the settings-file writer's
# and, for the Wine prefix search, Steam's VDF readers' (text and binary) and the JSON reader's,
# and runs each for a bounded time; exits non-zero when one finds a failing input (saved in
# build-fuzz/, named after the target).
# usage: scripts/fuzz.sh SECONDS   (each target runs that long)
set -euo pipefail
root=$(CDPATH='' cd -P -- "$(dirname -- "$0")/.." && pwd)
seconds=${1:?usage: scripts/fuzz.sh SECONDS}
dir="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELANDOR_FUZZ=ON -DVELANDOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target profile_fuzz vdf_fuzz shortcuts_vdf_fuzz json_fuzz

# New inputs go to the first corpus directory; the golden files seed it.
# The targets run side by side (libFuzzer keeps to one core each); each one's output is shown
# whole once all have ended.
fuzz() {
    local target=$1 corpus=$2 seeds=$3
    mkdir -p "$dir/$corpus"
    "$dir/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$dir/$target-" -print_final_stats=1 "$dir/$corpus" "$seeds" \
        >"$dir/$target.log" 2>&1
}
fuzz profile_fuzz corpus "$root/tests/writer/fixtures" &
profile=$!
# Steam's files seed the VDF reader's corpus: the fixture homes hold both forms of
# libraryfolders.vdf, app manifests and damaged ones.
fuzz vdf_fuzz corpus-vdf "$root/tests/prefixes/fixtures" &
vdf=$!
# Players' own shortcuts.vdf files seed the binary reader's.
fuzz shortcuts_vdf_fuzz corpus-shortcuts "$root/tests/prefixes/fixtures/steam-shortcuts" &
shortcuts=$!
# Heroic's files seed the JSON reader's.
fuzz json_fuzz corpus-json "$root/tests/prefixes/fixtures/heroic-home" &
json=$!
status=0
wait "$profile" || status=1
wait "$vdf" || status=1
wait "$shortcuts" || status=1
wait "$json" || status=1
for target in profile_fuzz vdf_fuzz shortcuts_vdf_fuzz json_fuzz; do
    echo "--- $target"
    cat "$dir/$target.log"
done
[ "$status" -eq 0 ] || echo "A fuzz target found a failing input (saved in $dir/)." >&2
exit "$status"
