#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the README's test command (scripts/test.sh) on a fresh Debian root of the given release,
# from a clone of this repository's HEAD, as a new user of that release would: the root has
# nothing of the project's installed beforehand. Exits with the test command's status.
# usage: scripts/test-debian.sh RELEASE   (bookworm or trixie)
set -euo pipefail
root=$(CDPATH='' cd -P -- "$(dirname -- "$0")/.." && pwd)
release=${1:?usage: scripts/test-debian.sh bookworm|trixie}
# shellcheck source=scripts/debian-root.sh
source "$root/scripts/debian-root.sh"

if [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then
    echo "Note: uncommitted changes are not tested; the clone is of HEAD." >&2
fi
started=$SECONDS
debian_root_enter "$release"
as_root git clone --quiet --no-hardlinks "$root" "$DEBIAN_ROOT/root/velandor"
echo "Debian $release: testing $(git -C "$root" rev-parse --short HEAD) in $DEBIAN_ROOT"
status=0
debian_root_run bash -c 'cd /root/velandor && bash scripts/test.sh' || status=$?
echo "Debian $release: scripts/test.sh exited with $status after $((SECONDS - started)) s."
exit "$status"
