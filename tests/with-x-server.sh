#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program on a virtual X display of its own (Xvfb) and exits with the program's status.
# Every test that needs an X server gets it here, so that tests run side by side never meet:
#  - the server picks a free display number itself (-displayfd), taking it as it starts, so two
#    runs that start together cannot choose the same one (as xvfb-run -a can);
#  - it admits only the clients that hold its cookie, from an authority file of its own: a
#    program never talks to another run's server, even by mistake;
#  - it never resets (-noreset): a server resets when its last client leaves, and a program that
#    connects again at once (as the Game Mode start does, after it has read the screen's size)
#    can meet it in the middle of that and fail to connect; what was set on the display, such as
#    its resources, stays too;
#  - it is stopped however the run ends: the program's exit, a crash, a signal to this script,
#    or this script killed outright (the kernel tells the server when its parent is gone).
# usage: tests/with-x-server.sh [-s SERVER_ARGS] PROGRAM [ARGS...]
#   SERVER_ARGS: the screen and options of Xvfb, split at spaces
#   (by default "-screen 0 1280x1024x24 -dpi 96")
# The program gets DISPLAY and XAUTHORITY; everything else it inherits, its input included.
set -euo pipefail

server_args="-screen 0 1280x1024x24 -dpi 96"
if [ "${1:-}" = -s ]; then
    server_args=${2:?usage: with-x-server.sh [-s SERVER_ARGS] PROGRAM [ARGS...]}
    shift 2
fi
[ $# -gt 0 ] || { echo "usage: with-x-server.sh [-s SERVER_ARGS] PROGRAM [ARGS...]" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/x-server.XXXXXX")
server=""
program=""
# shellcheck disable=SC2317 # run by the EXIT trap
stop() {
    if [ -n "$program" ]; then
        kill "$program" 2>/dev/null || true
        wait "$program" 2>/dev/null || true
    fi
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
# Bash runs this on a signal that ends it too, which then ends it as it would end the program.
trap stop EXIT

# The cookie the server asks for. The server takes every entry of its file, whatever display it
# names; the client's file names the display, which is only known once the server runs.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
: >"$work/server-authority"
: >"$work/Xauthority"
xauth -q -f "$work/server-authority" add :0 . "$cookie"

# Xvfb writes its display number to the pipe once it accepts connections, and closes it if it
# fails to start, which ends the read.
mkfifo "$work/display"
# shellcheck disable=SC2086 # the server's arguments are words
setpriv --pdeathsig TERM \
    Xvfb -displayfd 3 -auth "$work/server-authority" -nolisten tcp -noreset $server_args \
    3>"$work/display" 2>"$work/server.log" </dev/null &
server=$!
exec 4<"$work/display"
display=""
read -r -t 60 display <&4 || true
exec 4<&-
if ! [[ "$display" =~ ^[0-9]+$ ]]; then
    echo "Xvfb did not start ($server_args):" >&2
    cat "$work/server.log" >&2
    exit 1
fi
xauth -q -f "$work/Xauthority" add ":$display" . "$cookie"

status=0
DISPLAY=":$display" XAUTHORITY="$work/Xauthority" "$@" <&0 &
program=$!
wait "$program" || status=$?
program=""
exit "$status"
