#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program on a virtual X display of its own (Xvfb, 1280x1024 at 96 dpi) with a real window
# manager (xfwm4, in a D-Bus session of its own), and exits with the program's status. Fails when
# the window manager does not come up: placement and stacking tests pass whatever the code does
# on a display without one.
# usage: tests/with-window-manager.sh PROGRAM [ARGS...]
set -euo pipefail

if [ "${1:-}" != "--inside-session" ]; then
    work=$(mktemp -d)
    cleanup() {
        [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
        rm -rf "$work"
    }
    trap cleanup EXIT
    # Xvfb picks a free display number itself and writes it to the given descriptor.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
        sleep 0.05
    done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(cat "$work/display")"
    status=0
    dbus-run-session -- "$0" --inside-session "$@" || status=$?
    exit "$status"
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
