#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the Windows build under Wine: the time from starting velandor.exe to its main window
# on the screen, against the bare window built the same way (velandor_bare_window.exe), median of
# RUNS alternating runs, on a virtual X display with a wineserver kept running (so that neither
# pays for starting it). Goal: at most 1.09 x the bare window.
# usage: bench/startup/wine-startup.sh BUILD_WINDOWS_DIR [RUNS]   (after scripts/build-windows.sh)
set -euo pipefail
build=$(CDPATH='' cd -P -- "${1:?usage: wine-startup.sh BUILD_WINDOWS_DIR [RUNS]}" && pwd)
runs=${2:-15}
if [ "${INSIDE_DISPLAY:-}" != 1 ]; then
    cmake --build "$build" --target velandor_bare_window >/dev/null
    export WINEPREFIX=${WINEPREFIX:-$build/wineprefix} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    exec env INSIDE_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$0" "$@"
fi
[ -f "$WINEPREFIX/system.reg" ] || { wineboot --init >/dev/null 2>&1 && wineserver -w; }
wineserver -p
trap 'wineserver -k 2>/dev/null' EXIT

# Milliseconds from the start of PROGRAM to a mapped window whose title matches TITLE.
time_to_window() {
    local program=$1 title=$2 start end
    start=$(date +%s%N)
    wine "$program" >/dev/null 2>&1 &
    local pid=$!
    # xdotool's own --sync looks only every half second: look every few milliseconds instead.
    local deadline=$((start + 60000000000))
    until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
        [ "$(date +%s%N)" -lt "$deadline" ] || { echo "no window: $program" >&2; exit 1; }
        sleep 0.005
    done
    end=$(date +%s%N)
    kill "$pid" 2>/dev/null
    wine taskkill /f /im "$(basename "$program")" >/dev/null 2>&1 || true
    wait "$pid" 2>/dev/null || true
    echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

velandor=() bare=()
for _ in $(seq "$runs"); do
    velandor+=("$(time_to_window "$build/velandor.exe" '^Velandor - Version')")
    bare+=("$(time_to_window "$build/velandor_bare_window.exe" '^Bare window$')")
done
v=$(printf '%s\n' "${velandor[@]}" | median)
b=$(printf '%s\n' "${bare[@]}" | median)
awk -v v="$v" -v b="$b" -v n="$runs" 'BEGIN {
    r = v / b
    printf "start-up to the window on screen under Wine (median of %d): velandor.exe %.0f ms, " \
           "bare window %.0f ms, ratio %.2f (%s)\n", n, v, b, r, r <= 1.09 ? "goal met" : "GOAL MISSED" }'
