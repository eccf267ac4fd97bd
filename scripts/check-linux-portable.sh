#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the portable Linux tarball where a player would run it: on a fresh minimal root of each
# Debian release given (Debian 12 and 13 by default) holding only the libraries every desktop has
# (no Qt, no ICU, no font beyond what fontconfig pulls in), then the check's own tools, as a user
# who is not root, unpacked under a folder with an accented name. There:
#   - the program's needs are met by those libraries alone, and it loads no Qt or ICU at all;
#   - the main window shows, drawn exactly as the same program draws it on this machine, which has
#     the design's faces installed (fonts-wine): a program that lacks them draws other faces;
#   - a screen reader is told the same of it as on this machine (AT-SPI, over the D-Bus library the
#     program loads when it starts);
#   - the directory field's list offers a Steam game's prefix, and Configurer writes there;
#   - Configurer writes into ~/.wine;
#   - install.sh adds a menu entry that passes desktop-file-validate and starts the program, and
#     install.sh --uninstall leaves the home folder as it found it.
# Needs root or sudo (the roots: scripts/debian-root.sh).
# usage: scripts/check-linux-portable.sh TARBALL [RELEASE...]   (bookworm, trixie)
set -euo pipefail

screen="-screen 0 1280x1024x24 -dpi 96"
user=joueur
# Where SteamOS mounts the Steam Deck's SD card.
sd_card=/run/media/mmcblk0p1

# Shows the program on a display of its own (xvfb-run) from DIRECTORY, with HOME and nothing of
# this machine's environment, then writes four pictures of its main window, a quarter of a second
# apart, to PICTURE.1 to PICTURE.4: the text cursor of the focused field blinks, so that the
# pictures hold it both shown and hidden.
# usage: picture PROGRAM HOME PICTURE
picture() {
    # shellcheck disable=SC2016
    env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$2" PROGRAM="$1" PICTURE="$3" \
        xvfb-run -a -s "$screen" sh -c '
            xdotool mousemove 0 0
            "$PROGRAM" >/dev/null 2>&1 &
            window=$(timeout 60 xdotool search --sync --onlyvisible --name "^Velandor - Version")
            status=$?
            sleep 2 # the first ticks settle the choices; then nothing moves
            for shot in 1 2 3 4; do
                [ $status -eq 0 ] && xwd -silent -id "$window" >"$PICTURE.$shot" || status=1
                sleep 0.25
            done
            # Nothing of a Qt or an ICU of the system came in, even loaded at run time.
            loaded=$(grep -oE "[^/ ]*(libicu|libQt)[^/ ]*$" "/proc/$!/maps" | sort -u)
            if [ -n "$loaded" ]; then
                echo "FAIL: the program loaded" $loaded >&2
                status=1
            fi
            kill $!
            exit $status'
}

# Shows the program as above, on a session bus of its own with the accessibility bus a desktop
# starts, and writes to NAMES what a screen reader is told of its main window.
# usage: screen_reader_names PROGRAM HOME NAMES
screen_reader_names() {
    # shellcheck disable=SC2016
    env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$2" PROGRAM="$1" NAMES="$3" READER="$reader" \
        xvfb-run -a -s "$screen" dbus-run-session -- sh -c '
            /usr/libexec/at-spi-bus-launcher --launch-immediately &
            bus=$!
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$PROGRAM" >/dev/null 2>&1 &
            /usr/bin/python3 "$READER" velandor >"$NAMES"
            status=$?
            kill $! $bus
            exit $status' >/dev/null 2>"$3.log" || { cat "$3.log" >&2; return 1; }
}

if [ "${1:-}" = --picture ]; then
    picture "$2" "$3" "$4"
    exit $?
fi
if [ "${1:-}" = --screen-reader ]; then
    reader=$2
    screen_reader_names "$3" "$4" "$5"
    exit $?
fi

# --- Inside the root, as root: the libraries, the tools, the user -------------------------------
if [ "${1:-}" = --inside ]; then
    tarball=$2 here=$3
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null
    # What every desktop has, and nothing else: libX11, libxcb and the extension libraries of the
    # libxcb package, xkbcommon, fontconfig (and the face it pulls in), FreeType, zlib, D-Bus.
    apt-get install -y -q --no-install-recommends libx11-6 libx11-xcb1 libxcb1 libxcb-randr0 \
        libxcb-render0 libxcb-shape0 libxcb-shm0 libxcb-sync1 libxcb-xfixes0 libxcb-xkb1 \
        libxkbcommon0 libxkbcommon-x11-0 libfontconfig1 libfreetype6 zlib1g libdbus-1-3 >/dev/null
    useradd --create-home --shell /bin/bash "$user"
    mkdir -p "$sd_card"
    chown "$user:" "$sd_card"
    home=/home/$user
    folder="$home/Téléchargements/Jeux d'été"
    runuser -u "$user" -- mkdir -p "$folder"
    runuser -u "$user" -- tar -C "$folder" -xzf "$tarball"
    program=$(find "$folder" -name velandor -type f)
    # Every library it names is there, before any tool of the check brings more.
    if LD_TRACE_LOADED_OBJECTS=1 "$program" | grep 'not found'; then
        echo "FAIL: the root's libraries do not meet the program's needs" >&2
        exit 1
    fi
    apt-get install -y -q --no-install-recommends xvfb xauth xdotool x11-apps \
        desktop-file-utils dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0 >/dev/null
    # (The display server brings ICU on Debian 12: the program must not load it, which the
    # picture's run checks.)
    if dpkg-query -W -f='${Package}\n' | grep -E '^(libqt|qt6|fonts-wine)'; then
        echo "FAIL: the root holds Qt or the design's faces" >&2
        exit 1
    fi
    runuser -u "$user" -- bash "$here" --picture "$program" "$home" /tmp/shown.xwd
    runuser -u "$user" -- bash "$here" --screen-reader "$(dirname "$here")/screen-reader-names.py" \
        "$program" "$home" /tmp/told.txt || echo "FAIL: the screen reader was told nothing" >&2
    runuser -u "$user" -- env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$home" \
        xvfb-run -a -s "$screen" bash "$here" --as-user "$program"
    exit $?
fi

# --- Inside the root, as the user, on a display ---------------------------------------------------
if [ "${1:-}" = --as-user ]; then
    program=$2
    folder=$(dirname "$program")
    failures=0
    fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

    # Wine's default prefix, and a Steam game's prefix that already holds a settings file of its
    # own (so that its row comes first in the list): both as Wine and Proton make them. The game
    # is in a library on the SD card, as on a Steam Deck, which Steam's libraryfolders.vdf lists.
    mkdir -p ~/.wine/drive_c/windows ~/.wine/dosdevices
    ln -s ../drive_c ~/.wine/dosdevices/c:
    touch ~/.wine/system.reg
    mkdir -p ~/.local/share/Steam/steamapps
    cat >~/.local/share/Steam/steamapps/libraryfolders.vdf <<EOF
"libraryfolders"
{
	"0"
	{
		"path"		"$HOME/.local/share/Steam"
	}
	"1"
	{
		"path"		"$sd_card"
	}
}
EOF
    steam=$sd_card/steamapps
    pfx=$steam/compatdata/4400/pfx
    mkdir -p "$pfx/drive_c/windows"
    touch "$pfx/system.reg"
    printf '"AppState"\n{\n\t"appid"\t\t"4400"\n\t"name"\t\t"Tours d'"'"'été"\n}\n' \
        >"$steam/appmanifest_4400.acf"
    printf '[autre]\r\ncle=valeur\r\n' >"$pfx/drive_c/windows/Quorbel.ini"

    # Starts the program, gives its main window the keyboard, presses KEYS... in turn, and waits
    # for the box that answers Configurer; prints its caption, then ends the program.
    configure() {
        local window box=""
        "$program" >/dev/null 2>&1 &
        window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Velandor - Version') ||
            { echo "no main window"; kill $!; return; }
        xdotool windowfocus "$window"
        sleep 1
        local key
        for key in "$@"; do
            xdotool key --clearmodifiers "$key"
            sleep 0.5
        done
        box=$(timeout 30 xdotool search --sync --onlyvisible --name '^(Information|Erreur)$' \
            getwindowname) || box="no box"
        kill $!
        wait $! 2>/dev/null || true
        echo "$box"
    }

    # The list (F4 in the directory field, which has the keyboard first), its first row (Enter),
    # then Configurer (Alt+C).
    answer=$(configure F4 Return alt+c)
    [ "$answer" = Information ] || fail "Steam: the box was '$answer', not the confirmation"
    ini=$pfx/drive_c/windows/Quorbel.ini
    if ! grep -q '^\[autre\]' "$ini" || ! grep -q '^\[setup\]' "$ini" ||
        ! grep -q '^grmode=' "$ini"; then
        fail "Steam: the game's prefix's Quorbel.ini was not configured: $(cat -A "$ini")"
    fi
    [ ! -e ~/.wine/drive_c/windows/Quorbel.ini ] || fail "Steam: the list's choice wrote ~/.wine"

    answer=$(configure alt+c)
    [ "$answer" = Information ] || fail "Wine: the box was '$answer', not the confirmation"
    ini=~/.wine/drive_c/windows/Quorbel.ini
    if ! grep -q '^\[setup\]' "$ini" 2>/dev/null || ! grep -q '^wm=' "$ini"; then
        fail "Wine: C:\\Windows\\Quorbel.ini was not written in ~/.wine"
    fi

    # install.sh: the menu entry, valid, that starts this program; --uninstall: the home folder
    # as it was.
    before=$(find ~ | sort)
    "$folder/install.sh" >/dev/null || fail "install.sh failed"
    entry=~/.local/share/applications/velandor.desktop
    desktop-file-validate "$entry" || fail "the menu entry does not validate"
    [ -f ~/.local/share/icons/hicolor/48x48/apps/velandor.png ] || fail "no icon in ~/.local"
    [ -f ~/.local/share/icons/hicolor/scalable/apps/velandor.svg ] || fail "no scalable icon"
    # The command line of the entry, as a desktop unquotes it (string escapes, then the quoting).
    exec_line=$(sed -n 's/^Exec=//p' "$entry" | sed -e 's/%%/%/g' -e 's/\\\\/\\/g')
    eval "set -- $exec_line"
    [ "$1" = "$program" ] || fail "the menu entry starts '$1', not '$program'"
    "$@" >/dev/null 2>&1 &
    timeout 60 xdotool search --sync --onlyvisible --name '^Velandor - Version' >/dev/null ||
        fail "the menu entry's command shows no window"
    kill $!
    "$folder/install.sh" --uninstall >/dev/null || fail "install.sh --uninstall failed"
    [ "$(find ~ | sort)" = "$before" ] ||
        fail "--uninstall left: $(diff <(echo "$before") <(find ~ | sort) | grep '^[<>]')"
    exit $((failures > 0))
fi

# --- On this machine ----------------------------------------------------------------------------
root=$(cd "$(dirname "$0")/.." && pwd)
tarball=$(realpath "${1:?usage: scripts/check-linux-portable.sh TARBALL [RELEASE...]}")
shift
releases=("$@")
[ ${#releases[@]} -gt 0 ] || releases=(bookworm trixie)
# shellcheck source=scripts/debian-root.sh
source "$root/scripts/debian-root.sh"
install_missing "${linux_portable_check_packages[@]}"

started=$SECONDS
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The reference: the same program on this machine, which has the design's faces installed.
mkdir "$work/unpacked" "$work/home"
tar -C "$work/unpacked" -xzf "$tarball"
picture "$(find "$work/unpacked" -name velandor -type f)" "$work/home" "$work/reference.xwd"
reader=$root/scripts/screen-reader-names.py
screen_reader_names "$(find "$work/unpacked" -name velandor -type f)" "$work/home" \
    "$work/reference-told.txt"
# A reference that names no button would let a silent bridge pass.
grep -q '^    role [0-9]*: Configurer$' "$work/reference-told.txt" || {
    echo "FAIL: on this machine, the screen reader is not told of Configurer" >&2
    exit 1
}

status=0
for release in "${releases[@]}"; do
    debian_root_enter "$release"
    trap 'rm -rf "$work"; debian_root_leave' EXIT
    as_root mkdir -p "$DEBIAN_ROOT/opt/check"
    as_root cp "$tarball" "$root/scripts/check-linux-portable.sh" \
        "$root/scripts/screen-reader-names.py" "$DEBIAN_ROOT/opt/check/"
    as_root chmod -R a+rX "$DEBIAN_ROOT/opt/check"
    result=0
    debian_root_run timeout 900 bash /opt/check/check-linux-portable.sh --inside \
        "/opt/check/$(basename "$tarball")" /opt/check/check-linux-portable.sh || result=$?
    # The window as the player sees it, against the reference: one of its pictures not one byte
    # apart from one of the reference's (with the text cursor in the same state).
    if [ -f "$DEBIAN_ROOT/tmp/shown.xwd.1" ]; then
        differing=
        for shown in "$DEBIAN_ROOT"/tmp/shown.xwd.*; do
            for reference in "$work"/reference.xwd.*; do
                count=$(cmp -l "$reference" "$shown" 2>/dev/null | wc -l) || true
                [ -z "$differing" ] || [ "$count" -lt "$differing" ] && differing=$count
            done
        done
        if [ "$differing" -ne 0 ]; then
            echo "FAIL: Debian $release: the main window is not drawn as the design's faces draw" \
                "it ($differing bytes of its picture differ)" >&2
            result=1
        fi
    else
        echo "FAIL: Debian $release: no picture of the main window" >&2
        result=1
    fi
    # What a screen reader is told: the same objects with the same names as on this machine.
    if ! diff -u "$work/reference-told.txt" "$DEBIAN_ROOT/tmp/told.txt" >&2; then
        echo "FAIL: Debian $release: the screen reader is not told what it is told here" >&2
        result=1
    fi
    debian_root_leave
    if [ "$result" -eq 0 ]; then
        echo "Debian $release: $(basename "$tarball") passes"
    else
        echo "Debian $release: $(basename "$tarball") FAILS" >&2
        status=1
    fi
done
echo "check-linux-portable: $((SECONDS - started)) s"
exit "$status"
