#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The runner that gives every test of the suite its X server (with-x-server.sh): the program gets
# a server of its own, with the screen asked for, that refuses clients without its cookie and
# does not reset when its last client leaves; runs started together each get their own; the
# program's status is the run's; the server is gone once the run ends, whether the program ends
# or the runner is stopped or killed; a server that cannot start fails the run before the program
# starts.
set -euo pipefail
runner="$(cd "$(dirname "$0")" && pwd)/with-x-server.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The runners' own folders in here too: a killed one cannot remove its own.
export TMPDIR=$work
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The Xvfb that the runner whose pid is given started.
# shellcheck disable=SC2016 # expanded by the program's shell
server_of='cat /proc/[0-9]*/stat 2>/dev/null | awk -v runner="$PPID" '"'"'$2 == "(Xvfb)" && $4 == runner { print $1 }'"'"
# What a program sees on its display: DISPLAY, the pid of its runner's server, the screen and
# resolution, and whether a client without the cookie got in.
# shellcheck disable=SC2016 # expanded by the program's shell
probe='echo "$DISPLAY"
       '"$server_of"'
       xdpyinfo | sed -n "s/^ *dimensions: *\([0-9x]*\) pixels.*/\1/p; s/^ *resolution: *\([0-9x]*\) dots.*/\1/p"
       XAUTHORITY=/dev/null xdpyinfo >/dev/null 2>&1 && echo "a stranger got in" || echo "stranger refused"'
gone() { ! kill -0 "$1" 2>/dev/null; }

# --- The program's own server, with the screen asked for -------------------------------------
bash "$runner" -s "-screen 0 800x600x24 -dpi 120" sh -c "$probe" >"$work/seen" 2>"$work/said" ||
    fail "the probe failed: $(cat "$work/said")"
mapfile -t seen <"$work/seen"
[ "${seen[2]:-}" = 800x600 ] && [ "${seen[3]:-}" = 120x120 ] ||
    fail "the screen was '${seen[2]:-}' at '${seen[3]:-}' dpi, not 800x600 at 120x120"
[ "${seen[4]:-}" = "stranger refused" ] || fail "a client without the cookie was let in"
[ -n "${seen[1]:-}" ] && gone "${seen[1]}" || fail "the server (${seen[1]:-}) still runs after the run"

# --- The server does not reset when its only client leaves ------------------------------------
# A reset would take the root window's properties with it, and a client that connects during
# one can fail to connect at all.
# shellcheck disable=SC2016 # expanded by the program's shell
bash "$runner" sh -c 'xprop -root -f VELANDOR_MARK 8s -set VELANDOR_MARK kept &&
                      xprop -root VELANDOR_MARK' >"$work/mark" 2>&1 || true
grep -q 'VELANDOR_MARK(STRING) = "kept"' "$work/mark" ||
    fail "the server reset once its only client left: $(cat "$work/mark")"

# --- Runs started together: each its own display and its own server --------------------------
runs=8
for n in $(seq "$runs"); do
    bash "$runner" sh -c "$probe; sleep 1" >"$work/together-$n" 2>&1 &
done
wait
for n in $(seq "$runs"); do
    [ "$(sed -n 3p "$work/together-$n")" = 1280x1024 ] &&
        [ "$(sed -n 5p "$work/together-$n")" = "stranger refused" ] ||
        fail "run $n of $runs started together did not get a server of its own: $(cat "$work/together-$n")"
done
displays=$(for n in $(seq "$runs"); do head -n1 "$work/together-$n"; done | sort -u | wc -l)
[ "$displays" -eq "$runs" ] || fail "$runs runs started together shared displays: only $displays"

# --- The program's status is the run's --------------------------------------------------------
for expected in 0 7 134; do
    status=0
    bash "$runner" sh -c "[ $expected -ne 134 ] || kill -ABRT \$\$; exit $expected" 2>/dev/null ||
        status=$?
    [ "$status" -eq "$expected" ] || fail "a program that ended with $expected gave $status"
done
echo "input" | bash "$runner" cat >"$work/input" || true
[ "$(cat "$work/input")" = input ] || fail "the program did not get the runner's input"

# --- Stopped from outside: the program and the server end with it -----------------------------
bash "$runner" sh -c "$server_of; echo \$\$; exec sleep 60" \
    >"$work/stopped" 2>/dev/null &
runner_pid=$!
for _ in $(seq 200); do
    [ "$(wc -l <"$work/stopped")" -ge 2 ] && break
    sleep 0.05
done
mapfile -t stopped <"$work/stopped"
kill -TERM "$runner_pid"
status=0
wait "$runner_pid" || status=$?
[ "$status" -eq 143 ] || fail "the runner stopped by SIGTERM ended with $status, not 143"
sleep 0.2
[ -n "${stopped[0]:-}" ] && gone "${stopped[0]}" || fail "the server outlived the stopped runner"
[ -n "${stopped[1]:-}" ] && gone "${stopped[1]}" || fail "the program outlived the stopped runner"

# --- Killed outright: the server ends all the same --------------------------------------------
bash "$runner" sh -c "$server_of; echo \$\$; exec sleep 60" >"$work/killed" 2>/dev/null &
runner_pid=$!
for _ in $(seq 200); do
    [ "$(wc -l <"$work/killed")" -ge 2 ] && break
    sleep 0.05
done
mapfile -t killed <"$work/killed"
kill -KILL "$runner_pid"
wait "$runner_pid" 2>/dev/null || true
for _ in $(seq 40); do
    [ -n "${killed[0]:-}" ] && gone "${killed[0]}" && break
    sleep 0.05
done
[ -n "${killed[0]:-}" ] && gone "${killed[0]}" || fail "the server outlived the killed runner"
# Its program is left to end as any X client ends without its server; this one has none.
[ -z "${killed[1]:-}" ] || kill "${killed[1]}" 2>/dev/null || true

# --- A server that cannot start: the run fails, saying why, and the program is not run --------
status=0
bash "$runner" -s "-screen 0 nonsense" touch "$work/ran" 2>"$work/said" || status=$?
[ "$status" -ne 0 ] || fail "a server that could not start let the run pass"
grep -q "Xvfb did not start" "$work/said" || fail "a server that could not start went unsaid"
[ ! -e "$work/ran" ] || fail "the program ran without a server"

[ "$failures" -eq 0 ] || exit 1
echo "PASS: with-x-server.sh"
