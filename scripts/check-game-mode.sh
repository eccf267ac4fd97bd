#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks Velandor as the Steam Deck shows it in Game Mode: under a real gamescope, headless, on a
# 1280x800 screen. Not part of CI: gamescope 3.16 comes only from Debian sid.
#
# usage: bash scripts/check-game-mode.sh [PROGRAM] [--pictures DIR]
#   PROGRAM    the program to check: an executable, or the portable tarball (.tar.gz); by default
#              build-linux/velandor when there is one, else build/app/velandor
#   --pictures where to keep the screenshots (default: a new folder under /tmp, printed at the end)
#
# Needs root or sudo, debootstrap and Debian's archive (scripts/debian-root.sh), and a C compiler.
# What it does:
#   - keeps a Debian sid root with gamescope (contrib), Mesa's software Vulkan, Xwayland, xdotool,
#     xwininfo and xprop (to look by hand) and Python's PIL, made once from the cached sid root and
#     cached beside it;
#   - builds scripts/game-mode/udmabuf-stand-in.c and preloads it into gamescope: this kernel may
#     have no /dev/udmabuf, without which gamescope stops at vkAllocateMemory; and without a GPU,
#     Xwayland hands gamescope shared-memory buffers, which gamescope copies once per buffer and
#     then shows as they were: the stand-in shows them as the dma-bufs a GPU's would be;
#   - starts gamescope --backend headless -W 1280 -H 800 -w 1280 -h 800 in that root, and the
#     program on this machine (its X socket is reached through the abstract socket namespace,
#     shared with the root), with the environment gamescope gives its own children and a home of
#     its own holding a Wine prefix;
#   - drives it with xdotool and takes the composited screen with gamescopectl screenshot: the main
#     window, the directory list (F4, sent as a raw keycode: F-keys sent by name arrive with
#     Ctrl), the help (Alt+A) and after closing it with Return on its button, the Information box
#     (Alt+C) and after answering it with Return. Keys go where gamescope puts the X input focus,
#     the main window: the help and the box have the keyboard when they are parts of it; the
#     places of windows drawn inside the main one are found in the pictures
#     (scripts/game-mode/overlay_place.py);
#   - measures the pictures (scripts/game-mode/measure.py) and prints PASS or FAIL for: the main
#     window shown at scale 1.00, the list on top, the help and the box legible (no letter under
#     9 px) and in front, the main window not shrunk or moved under them and shown as before once
#     the help is closed, the help and the box having the keyboard, Configurer writing the file.
#     Exits 1 on any FAIL.
set -euo pipefail
root=$(CDPATH='' cd -P -- "$(dirname -- "$0")/.." && pwd)

usage() { sed -n '5,9s/^# \{0,1\}//p' "$0"; }

program='' pictures=''
while [ $# -gt 0 ]; do
    case $1 in
        --pictures) [ $# -ge 2 ] || { usage >&2; exit 2; }; pictures=$2; shift 2 ;;
        --pictures=*) pictures=${1#--pictures=}; shift ;;
        -h | --help) usage; exit 0 ;;
        -*) echo "Unknown option $1" >&2; usage >&2; exit 2 ;;
        *) [ -z "$program" ] || { usage >&2; exit 2; }; program=$1; shift ;;
    esac
done
if [ -z "$program" ]; then
    program=$root/build-linux/velandor
    [ -f "$program" ] && [ -x "$program" ] || program=$root/build/app/velandor
fi
[ -f "$program" ] || { echo "No program at $program: build it first." >&2; exit 2; }

# shellcheck source=scripts/debian-root.sh
source "$root/scripts/debian-root.sh"

screen_w=1280 screen_h=800
design_h=437
gm_packages=(gamescope mesa-vulkan-drivers xwayland xdotool x11-utils python3-pil)
gm_root=$debian_root_cache/sid-gamescope

# The root with gamescope, made from the pristine sid root when missing or when the package
# list changed. Unlike the release roots it is used in place, not copied (it is 1 GiB, and a run
# only writes under /check, which each run empties); a lock keeps runs from sharing it.
gm_root_ready() {
    [ "$(cat "$gm_root.complete" 2>/dev/null)" = "${gm_packages[*]}" ] && return 0
    local pristine
    pristine=$(debian_root_pristine sid)
    echo "Installing gamescope in $gm_root (once; it is cached)..."
    as_root rm -f "$gm_root.complete"
    debian_root_remove "$gm_root"
    as_root cp -a --reflink=auto "$pristine" "$gm_root"
    as_root cp /etc/resolv.conf "$gm_root/etc/resolv.conf"
    mkdir -p "$debian_root_cache/apt-sid"
    DEBIAN_ROOT=$gm_root debian_root_release=sid debian_root_run bash -c '
        apt-get -q update && DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
            --no-install-recommends "$@"' install "${gm_packages[@]}" \
        >"$debian_root_cache/sid-gamescope.log" 2>&1 ||
        { tail -n 20 "$debian_root_cache/sid-gamescope.log" >&2; return 1; }
    echo "${gm_packages[*]}" | as_root tee "$gm_root.complete" >/dev/null
}

install_missing gcc libc6-dev debootstrap
mkdir -p "$debian_root_cache"
exec 9>"$debian_root_cache/sid-gamescope.lock"
flock -n 9 || { echo "Another check-game-mode.sh is running." >&2; exit 1; }
gm_root_ready

work=$(mktemp -d /tmp/velandor-game-mode-work.XXXXXX)
if [ -z "$pictures" ]; then
    pictures=$(mktemp -d /tmp/velandor-game-mode.XXXXXX)
fi
mkdir -p "$pictures"
check=$gm_root/check
session='' program_pid=''

# shellcheck disable=SC2317  # run by the EXIT trap
finish() {
    local status=$?
    ! declare -F stop_session >/dev/null || stop_session
    cp "$work/gamescope.log" "$pictures/gamescope.log" 2>/dev/null || true
    rm -rf "$work"
    exit "$status"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The program, copied so that a rebuild during the run changes nothing; a tarball is unpacked.
case $program in
    *.tar.gz)
        mkdir "$work/unpacked"
        tar -xzf "$program" -C "$work/unpacked"
        program=$(find "$work/unpacked" -type f -name velandor -perm -u+x | head -n 1)
        [ -n "$program" ] || { echo "No velandor executable in the tarball." >&2; exit 2; }
        ;;
    *)
        cp "$program" "$work/velandor"
        program=$work/velandor
        ;;
esac

as_root rm -rf "$check"
as_root mkdir -p "$check/run" "$check/shots"
as_root chmod 700 "$check/run"
cc -std=gnu11 -O2 -Wall -Wextra -Werror -shared -fPIC \
    -o "$work/udmabuf-stand-in.so" "$root/scripts/game-mode/udmabuf-stand-in.c" -ldl
as_root cp "$work/udmabuf-stand-in.so" "$root/scripts/game-mode/measure.py" \
    "$root/scripts/game-mode/fullest.py" "$root/scripts/game-mode/overlay_place.py" "$check/"
# gamescope's child: it hands over the environment gamescope gives its children, then waits.
as_root tee "$check/child.sh" >/dev/null <<'EOF'
#!/bin/sh
unset LD_PRELOAD
env >/check/env.new && mv /check/env.new /check/env
while [ ! -e /check/stop ]; do sleep 0.2; done
EOF
as_root chmod +x "$check/child.sh"

# gamescope in the root, in mount and PID namespaces of its own (as debian_root_run does); when
# the unshare process is killed, so is everything in them.
start_session() {
    as_root rm -f "$check/stop" "$check/env"
    # shellcheck disable=SC2016
    as_root unshare --mount --pid --fork --kill-child --propagation private env ROOT="$gm_root" \
        bash -c '
            set -e
            mount -t proc proc "$ROOT/proc"
            mount --rbind /sys "$ROOT/sys"
            mount --rbind /dev "$ROOT/dev"
            mount -t tmpfs -o mode=1777 tmpfs "$ROOT/dev/shm"
            exec chroot "$ROOT" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
                PATH=/usr/bin:/bin:/usr/games XDG_RUNTIME_DIR=/check/run \
                LD_PRELOAD=/check/udmabuf-stand-in.so \
                gamescope --backend headless -W "$0" -H "$1" -w "$0" -h "$1" -- /check/child.sh' \
        "$screen_w" "$screen_h" >>"$work/gamescope.log" 2>&1 &
    session=$!
    for _ in $(seq 300); do
        [ -f "$check/env" ] && break
        kill -0 "$session" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -f "$check/env" ]; then
        echo "gamescope did not start its child:" >&2
        grep -v scriptmgr "$work/gamescope.log" | tail -n 20 >&2
        exit 1
    fi
    display=$(sed -n 's/^DISPLAY=//p' "$check/env")
    wayland=$(sed -n 's/^GAMESCOPE_WAYLAND_DISPLAY=//p' "$check/env")
    echo "gamescope runs: X display $display, Wayland display $wayland."
    # The environment gamescope gives its children, less what belongs to the root's side.
    game_env=()
    local line
    while IFS= read -r line; do
        case ${line%%=*} in
            HOME | PATH | PWD | TERM | LANG | SHLVL | _ | XDG_RUNTIME_DIR | LD_PRELOAD) ;;
            GAMESCOPE_LIMITER_FILE) ;;  # a file in the root's runtime folder
            *) game_env+=("$line") ;;
        esac
    done <"$check/env"
    printf '%s\n' "${game_env[@]}" >"$pictures/environment.txt"
}

# Ends the program and gamescope: the child gamescope runs ends on the stop file, gamescope ends
# with it, and with the PID namespace's first process everything left in it.
stop_session() {
    if [ -n "$program_pid" ]; then
        kill "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
        program_pid=''
    fi
    [ -n "$session" ] || return 0
    as_root touch "$check/stop" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$session" 2>/dev/null || break; sleep 0.1; done
    as_root kill "$session" 2>/dev/null || true
    wait "$session" 2>/dev/null || true
    session=''
}

start_session

# A Wine prefix, so that Configurer has a C:\Windows to write to.
home=$work/home
mkdir -p "$home/.wine/drive_c/windows" "$home/.wine/dosdevices" "$work/runtime"
ln -s ../drive_c "$home/.wine/dosdevices/c:"
touch "$home/.wine/system.reg"
chmod 700 "$work/runtime"
start_program() {
    env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 XDG_RUNTIME_DIR="$work/runtime" \
        "${game_env[@]}" "$program" >>"$pictures/program.log" 2>&1 &
    program_pid=$!
}
start_program

# The X and gamescope tools, from the root.
in_root() {
    as_root chroot "$gm_root" /usr/bin/env -i PATH=/usr/bin:/bin:/usr/games LANG=C.UTF-8 \
        DISPLAY="$display" GAMESCOPE_WAYLAND_DISPLAY="$wayland" XDG_RUNTIME_DIR=/check/run "$@"
}

# Prints the id of the first mapped window whose title matches the pattern, waiting for it.
wait_window() {
    local id
    for _ in $(seq 100); do
        id=$(in_root xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$program_pid" 2>/dev/null || { echo "The program has ended." >&2; return 1; }
        sleep 0.2
    done
    echo "No window titled '$1' appeared." >&2
    return 1
}

# x y width height of a window. (Not with xwininfo: once it had looked at every window, gamescope
# stopped drawing the main window under the list.)
geometry() {
    in_root xdotool getwindowgeometry --shell "$1" |
        awk -F= '/^X=/ { x = $2 } /^Y=/ { y = $2 } /^WIDTH=/ { w = $2 } /^HEIGHT=/ { h = $2 }
                 END { print x, y, w, h }'
}

# The ids of the program's mapped windows larger than Qt's helper windows, one a line.
mapped_windows() {
    local id
    for id in $(in_root xdotool search --onlyvisible --classname '^velandor' 2>/dev/null); do
        geometry "$id" | awk -v id="$id" '$3 > 10 && $4 > 10 { print id }'
    done
}

# A screenshot of the composited screen.
screenshot() {
    in_root gamescopectl screenshot "/check/shots/$1.png" >/dev/null
    local size=-1 now
    for _ in $(seq 50); do
        now=$(stat -c %s "$check/shots/$1.png" 2>/dev/null) || now=-1
        [ "$now" -gt 0 ] && [ "$now" = "$size" ] && return 0
        size=$now
        sleep 0.2
    done
    echo "gamescopectl took no screenshot $1." >&2
    return 1
}

# The screen once gamescope has drawn what was just done: ten screenshots over some seven
# seconds, of which the fullest that another agrees with (see scripts/game-mode/fullest.py); more
# while none agree. A window can stay black over several of them.
shot() {
    local i kept='' takes=()
    sleep 1
    for i in $(seq 18); do
        screenshot "$1.$i"
        takes+=("/check/shots/$1.$i.png")
        if [ "$i" -ge 10 ] && kept=$(in_root python3 /check/fullest.py "${takes[@]}"); then
            break
        fi
        sleep 0.4
    done
    local note=''
    if [ -z "$kept" ]; then
        kept=$(in_root python3 /check/fullest.py --any "${takes[@]}") || kept=${takes[-1]}
        note=" (no two screenshots of ${#takes[@]} agreed: the fullest is kept)"
    fi
    as_root cp "$gm_root$kept" "$check/shots/$1.png"
    as_root rm -f "${takes[@]/#/$gm_root}"
    cp "$check/shots/$1.png" "$pictures/"
    echo "Picture: $pictures/$1.png$note"
}

main_window=$(wait_window '^Velandor - Version')
sleep 1
shot main
main_geometry=$(geometry "$main_window")

# The directory field has the focus first: F4 opens its list.
before=$(mapped_windows)
in_root xdotool key 70
sleep 1
list_window=$(comm -13 <(sort <<<"$before") <(mapped_windows | sort) | head -n 1)
shot list
list_geometry=
if [ -n "$list_window" ]; then
    list_geometry=$(geometry "$list_window")
    # Only with the list open: otherwise Escape would close the main window.
    in_root xdotool key Escape
fi

# Help and the boxes are drawn as parts of the main window, which keeps gamescope's X input focus:
# they have the keyboard when a key meant for them reaches them, and the main window is still
# there afterwards (Escape would close it otherwise, ending the program).
keys_note=$work/keys
: >"$keys_note"
# Where a part of the main window shows in the picture NAME (overlay_place.py), against the
# picture REFERENCE of the main window alone (by default the first one).
place_in() {
    # shellcheck disable=SC2086 # x y width height, one word each
    in_root python3 /check/overlay_place.py "/check/shots/${2:-main}.png" "/check/shots/$1.png" \
        $main_geometry
}
program_alive() { kill -0 "$program_pid" 2>/dev/null; }

in_root xdotool key alt+a
shot help
help_geometry=$(place_in help) || help_geometry=$main_geometry
help_closed=
# Return on its focused button, Fermer.
in_root xdotool key Return
sleep 1
if program_alive && shot help-closed && ! place_in help-closed >/dev/null; then
    help_closed=/check/shots/help-closed.png
    echo "PASS the help has the keyboard: Return on Fermer closed it" >>"$keys_note"
else
    echo "FAIL the help has the keyboard: Return on Fermer did not close it" >>"$keys_note"
    stop_session
    start_session
    start_program
    wait_window '^Velandor - Version' >/dev/null
    sleep 2
fi

in_root xdotool key alt+c
sleep 1
shot box
box=/check/shots/box.png
box_geometry=$(place_in box) || box_geometry=$main_geometry
wine_settings=$home/.wine/drive_c/windows/Quorbel.ini
if grep -q '^\[setup\]' "$wine_settings" 2>/dev/null; then
    echo "PASS Configurer wrote the file" >>"$keys_note"
else
    echo "FAIL Configurer wrote the file: no [setup] in $wine_settings" >>"$keys_note"
fi
in_root xdotool key Return
sleep 1
shot box-answered
if ! program_alive; then
    echo "FAIL the box has the keyboard: Return ended the program" >>"$keys_note"
# Against the main window as the help left it: the focus is back where it was then, and marked.
elif place_in box-answered "${help_closed:+help-closed}" >/dev/null; then
    echo "FAIL the box has the keyboard: it still shows after Return" >>"$keys_note"
else
    echo "PASS the box has the keyboard: Return answered it" >>"$keys_note"
fi

echo
echo "Program: $program"
status=0
in_root python3 /check/measure.py --screen-height "$screen_h" --design-height "$design_h" \
    --main /check/shots/main.png --main-geometry "$main_geometry" \
    --list /check/shots/list.png ${list_geometry:+--list-geometry "$list_geometry"} \
    --help-window /check/shots/help.png --help-geometry "$help_geometry" \
    ${help_closed:+--help-closed "$help_closed"} \
    ${box:+--box "$box" --box-geometry "$box_geometry"} || status=1
cat "$keys_note"
if grep -q '^FAIL' "$keys_note"; then status=1; fi
echo "Pictures in $pictures"
exit "$status"
