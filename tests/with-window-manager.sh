#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program on a virtual X display of its own (tests/with-x-server.sh: 1280x1024 at 96 dpi)
# with a real window manager (xfwm4, in a D-Bus session of its own), and exits with the program's
# status. Fails when the window manager does not come up: placement and stacking tests pass
# whatever the code does on a display without one.
# usage: tests/with-window-manager.sh PROGRAM [ARGS...]
set -euo pipefail

if [ "${1:-}" != "--inside-session" ]; then
    here=$(cd "$(dirname "$0")" && pwd)
    exec "$here/with-x-server.sh" -s "-screen 0 1280x1024x24 -dpi 96" \
        dbus-run-session -- "$0" --inside-session "$@"
fi
shift

NO_AT_BRIDGE=1 xfwm4 --compositor=off --sm-client-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null' EXIT
# The window manager is up once it announces itself on the root window.
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$wm" 2>/dev/null || { echo "xfwm4 ended at start" >&2; exit 1; }
    sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' ||
    { echo "xfwm4 did not come up" >&2; exit 1; }
"$@"
