#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds into the given directory; extra arguments go to CMake.
# usage: scripts/build.sh BUILD_DIR [cmake options...]
set -euo pipefail
root=$(CDPATH='' cd -P -- "$(dirname -- "$0")/.." && pwd)
dir=$1; shift
# Under CI a warning in the project's own code fails the build.
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELANDOR_WARNINGS_AS_ERRORS="$werror" "$@" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
