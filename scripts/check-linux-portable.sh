#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the portable Linux tarball where a player would run it: on a fresh minimal root of each
# Debian release given (Debian 12 and 13 by default) holding only the libraries every desktop has
# (no Qt, no ICU, no font beyond what fontconfig pulls in), then the check's own tools, as a user
# who is not root, unpacked under a folder with an accented name. There:
#   - the program's needs are met by those libraries alone, and it loads no Qt or ICU at all;
#   - the main window shows, drawn exactly as the same program draws it on this machine, which has
#     the design's faces installed (fonts-wine): a program that lacks them draws other faces; so
#     it does at 125 % (Xft.dpi 120), where this machine's reference is the Debian build's window,
#     which the suite checks unclipped at that scale, and on the Steam Deck's 1280x800 screen,
#     where it shows whole;
#   - it starts in a session that asks every Qt program for Wayland (QT_QPA_PLATFORM=wayland);
#   - under a French keymap, a dead circumflex then "e" types "ê" in the directory field;
#   - a screen reader is told the same of it as on this machine (AT-SPI, over the D-Bus library the
#     program loads when it starts);
#   - the directory field's list offers a Steam game's prefix, and Configurer writes there;
#   - Configurer writes into ~/.wine;
#   - install.sh adds a menu entry that passes desktop-file-validate and that a desktop starts
#     (gio launch, GLib's own reading of it) from a folder named with "$", """, "%" and spaces, and
#     install.sh --uninstall leaves the home folder as it found it.
# Needs root or sudo (the roots: scripts/debian-root.sh).
# usage: scripts/check-linux-portable.sh TARBALL [RELEASE...]   (bookworm, trixie)
set -euo pipefail

# The display's size, and its resolution as the desktop sets it (Xft.dpi: 96 is 100 %, 120 is
# 125 %). Xvfb must keep the resolution that xrdb gives it while no program is connected.
display_server() { echo "-screen 0 ${1}x24 -dpi 96 -noreset"; }
screen=$(display_server 1280x1024)
# Each picture: its name, the screen, Xft.dpi.
pictures=("shown 1280x1024 96" "shown-125 1280x1024 120" "shown-deck 1280x800 96")
user=joueur
# Where SteamOS mounts the Steam Deck's SD card.
sd_card=/run/media/mmcblk0p1

# Shows the program on a display of its own (xvfb-run) of SIZE (1280x1024) at Xft.dpi DPI, with
# HOME and nothing of this machine's environment, then writes four pictures of its main window, a
# quarter of a second apart, to PICTURE.1 to PICTURE.4: the text cursor of the focused field
# blinks, so that the pictures hold it both shown and hidden. PICTURE.geometry gets the window's
# place and size; a window that does not fit on the screen fails, and so does a program that loads
# a Qt or an ICU of the system, unless the last argument is "system-qt" (the Debian build).
# usage: picture PROGRAM HOME PICTURE SIZE DPI [system-qt]
picture() {
    # shellcheck disable=SC2016
    env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$2" PROGRAM="$1" PICTURE="$3" SIZE="$4" \
        DPI="$5" LIBRARIES="${6:-own}" xvfb-run -a -s "$(display_server "$4")" sh -c '
            echo "Xft.dpi: $DPI" | xrdb -merge
            xdotool mousemove 0 0
            "$PROGRAM" >/dev/null 2>&1 &
            if [ "$DPI" -gt 96 ]; then
                # Large fonts: the warning comes first, and its OK lets the main window show.
                box=$(timeout 60 xdotool search --sync --onlyvisible --name "^Avertissement$")
                xdotool windowfocus --sync "$box" key Return
            fi
            window=$(timeout 60 xdotool search --sync --onlyvisible --name "^Velandor - Version")
            status=$?
            sleep 2 # the first ticks settle the choices; then nothing moves
            if [ $status -eq 0 ]; then
                xdotool getwindowgeometry --shell "$window" >"$PICTURE.geometry"
                . "$PICTURE.geometry"
                if [ "$X" -lt 0 ] || [ "$Y" -lt 0 ] || [ $((X + WIDTH)) -gt "${SIZE%x*}" ] ||
                    [ $((Y + HEIGHT)) -gt "${SIZE#*x}" ]; then
                    echo "FAIL: on a $SIZE screen the window is not whole: ${WIDTH}x$HEIGHT at $X,$Y" >&2
                    status=1
                fi
            fi
            for shot in 1 2 3 4; do
                [ $status -eq 0 ] && xwd -silent -id "$window" >"$PICTURE.$shot" || status=1
                sleep 0.25
            done
            # Nothing of a Qt or an ICU of the system came in, even loaded at run time.
            loaded=$(grep -oE "[^/ ]*(libicu|libQt)[^/ ]*$" "/proc/$!/maps" | sort -u)
            if [ -n "$loaded" ] && [ "$LIBRARIES" != system-qt ]; then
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
    picture "${@:2}"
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
    shift 3
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null
    # What every desktop has, and nothing else (the packages named on the command line): libX11,
    # libxcb and some extension libraries of the libxcb package, fontconfig (and the face it pulls
    # in), FreeType, zlib, D-Bus. Not xkbcommon, which Xfce, MATE and a minimal Arch lack.
    apt-get install -y -q --no-install-recommends "$@" >/dev/null
    useradd --create-home --shell /bin/bash "$user"
    mkdir -p "$sd_card"
    chown "$user:" "$sd_card"
    home=/home/$user
    # Named with what a shell, a desktop entry and a field code each treat specially.
    folder="$home/Téléchargements/Jeux d'été \$5 \"100%\""
    runuser -u "$user" -- mkdir -p "$folder"
    runuser -u "$user" -- tar -C "$folder" -xzf "$tarball"
    program=$(find "$folder" -name velandor -type f)
    # Every library it names is there, before any tool of the check brings more.
    if LD_TRACE_LOADED_OBJECTS=1 "$program" | grep 'not found'; then
        echo "FAIL: the root's libraries do not meet the program's needs" >&2
        exit 1
    fi
    apt-get install -y -q --no-install-recommends xvfb xauth xdotool x11-apps x11-xserver-utils \
        x11-xkb-utils desktop-file-utils libglib2.0-bin dbus-daemon at-spi2-core python3-gi \
        gir1.2-atspi-2.0 >/dev/null
    # (The display server brings ICU on Debian 12: the program must not load it, which the
    # picture's run checks.)
    if dpkg-query -W -f='${Package}\n' | grep -E '^(libqt|qt6|fonts-wine)'; then
        echo "FAIL: the root holds Qt or the design's faces" >&2
        exit 1
    fi
    for shot in "${pictures[@]}"; do
        read -r name size dpi <<<"$shot"
        runuser -u "$user" -- bash "$here" --picture "$program" "$home" "/tmp/$name.xwd" "$size" \
            "$dpi"
    done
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

    # Starts the program, gives its main window the keyboard, presses KEYS... in turn ("type:TEXT"
    # types TEXT), and waits for the box that answers Configurer; prints its caption, then ends the
    # program.
    configure() {
        local window box=""
        "$program" >/dev/null 2>&1 &
        window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Velandor - Version') ||
            { echo "no main window"; kill $!; return; }
        xdotool windowfocus "$window"
        sleep 1
        local key
        for key in "$@"; do
            case $key in
            type:*) xdotool type --clearmodifiers --delay 50 "${key#type:}" ;;
            *) xdotool key --clearmodifiers "$key" ;;
            esac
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

    # A French keyboard: the directory field (which has the keyboard first) emptied, then a
    # folder's path typed with a dead circumflex before "e"; Configurer writes into "fête" only
    # if the field holds "ê".
    mkdir ~/fête
    setxkbmap fr
    answer=$(configure ctrl+a BackSpace "type:$HOME/f" dead_circumflex e t e alt+c)
    setxkbmap us
    [ "$answer" = Information ] || fail "French keymap: the box was '$answer', not the confirmation"
    [ -f ~/fête/Quorbel.ini ] ||
        fail "French keymap: ^ then e did not type ê (nothing written in ~/fête: $(ls ~))"

    # A session that asks every Qt program for Wayland, which this program does not have.
    QT_QPA_PLATFORM=wayland "$program" >/dev/null 2>"$HOME/wayland.log" &
    timeout 60 xdotool search --sync --onlyvisible --name '^Velandor - Version' >/dev/null ||
        fail "with QT_QPA_PLATFORM=wayland no window shows: $(cat "$HOME/wayland.log")"
    kill $! 2>/dev/null
    wait $! 2>/dev/null || true

    # install.sh: the menu entry, valid, that starts this program; --uninstall: the home folder
    # as it was.
    before=$(find ~ | sort)
    "$folder/install.sh" >/dev/null || fail "install.sh failed"
    entry=~/.local/share/applications/velandor.desktop
    desktop-file-validate "$entry" || fail "the menu entry does not validate"
    [ -f ~/.local/share/icons/hicolor/48x48/apps/velandor.png ] || fail "no icon in ~/.local"
    [ -f ~/.local/share/icons/hicolor/scalable/apps/velandor.svg ] || fail "no scalable icon"
    # The entry started as GNOME, Cinnamon or Xfce start it: through GLib, which reads it itself.
    gio launch "$entry" >/dev/null 2>&1 || fail "gio launch refused the menu entry"
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Velandor - Version') ||
        fail "the menu entry shows no window"
    started=$(xdotool getwindowpid "$window" 2>/dev/null) || started=
    [ -z "$started" ] || [ "$(readlink -f "/proc/$started/exe")" = "$program" ] ||
        fail "the menu entry started $(readlink -f "/proc/$started/exe"), not $program"
    [ -z "$started" ] || kill "$started"
    "$folder/install.sh" --uninstall >/dev/null || fail "install.sh --uninstall failed"
    [ "$(find ~ | sort)" = "$before" ] ||
        fail "--uninstall left: $(diff <(echo "$before") <(find ~ | sort) | grep '^[<>]')"
    exit $((failures > 0))
fi

# --- On this machine ----------------------------------------------------------------------------
root=$(CDPATH='' cd -P -- "$(dirname -- "$0")/.." && pwd)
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
# The references: the same program on this machine, which has the design's faces installed.
mkdir "$work/unpacked" "$work/home"
tar -C "$work/unpacked" -xzf "$tarball"
portable=$(find "$work/unpacked" -name velandor -type f)
for shot in "${pictures[@]}"; do
    read -r name size dpi <<<"$shot"
    picture "$portable" "$work/home" "$work/${name/shown/reference}.xwd" "$size" "$dpi"
done
# At 125 %, the same as the Debian build draws, whose windows the suite checks unclipped at every
# scale; its program is the one the README's test command builds.
debian_build=$root/build/app/velandor
[ -x "$debian_build" ] || {
    echo "FAIL: no Debian build to compare the window at 125 % with: run scripts/test.sh first" >&2
    exit 1
}
picture "$debian_build" "$work/home" "$work/debian-125.xwd" 1280x1024 120 system-qt
# Pictures alike: one of SHOWN's four not one byte apart from one of REFERENCE's four (with the
# text cursor in the same state). Prints the fewest bytes apart.
# usage: bytes_apart REFERENCE SHOWN
bytes_apart() {
    local differing="" shown reference count
    for shown in "$2".*[0-9]; do
        for reference in "$1".*[0-9]; do
            count=$(cmp -l "$reference" "$shown" 2>/dev/null | wc -l) || true
            [ -z "$differing" ] || [ "$count" -lt "$differing" ] && differing=$count
        done
    done
    echo "${differing:-none}"
}
# Xft.dpi taken at its word: the window a quarter wider at 125 % than at 100 %.
width_of() { sed -n 's/^WIDTH=//p' "$1.geometry"; }
width=$(width_of "$work/reference.xwd") width_125=$(width_of "$work/reference-125.xwd")
if [ $((width_125 * 4 - width * 5)) -gt 4 ] || [ $((width * 5 - width_125 * 4)) -gt 4 ]; then
    echo "FAIL: with Xft.dpi 120 the window is $width_125 pixels wide, at 96 $width" >&2
    exit 1
fi
apart=$(bytes_apart "$work/debian-125.xwd" "$work/reference-125.xwd")
[ "$apart" = 0 ] || {
    echo "FAIL: at 125 %, the portable program's window is not the Debian build's ($apart bytes" \
        "of its picture differ)" >&2
    exit 1
}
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
        "/opt/check/$(basename "$tarball")" /opt/check/check-linux-portable.sh \
        "${linux_portable_runtime_packages[@]}" || result=$?
    # The window as the player sees it, against the reference, at each scale and screen.
    for shot in "${pictures[@]}"; do
        read -r name size dpi <<<"$shot"
        apart=$(bytes_apart "$work/${name/shown/reference}.xwd" "$DEBIAN_ROOT/tmp/$name.xwd")
        if [ "$apart" = none ]; then
            echo "FAIL: Debian $release: no picture of the main window ($size, Xft.dpi $dpi)" >&2
            result=1
        elif [ "$apart" -ne 0 ]; then
            echo "FAIL: Debian $release: the main window ($size, Xft.dpi $dpi) is not drawn as" \
                "the design's faces draw it ($apart bytes of its picture differ)" >&2
            result=1
        fi
    done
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
