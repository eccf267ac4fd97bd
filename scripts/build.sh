#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds into the given directory; extra arguments go to CMake.
# usage: scripts/build.sh BUILD_DIR [cmake options...]
set -euo pipefail
root=$(CDPATH='' cd -P -- "$(dirname -- "$0")/.." && pwd)
dir=$1; shift
# Under CI a warning in the project's own code fails the build, and the objects carry line tables
# only (-g1): the file and line that a sanitizer's report or a backtrace names, for a sixth less
# compile time than full debugging information, which nobody steps through there.
werror=OFF
debug_info=-g
if [ "${CI:-}" = true ]; then
    werror=ON
    debug_info=-g1
fi
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 $debug_info -DNDEBUG" \
    -DVELANDOR_WARNINGS_AS_ERRORS="$werror" "$@" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
