#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The directory field's list on Windows, under Wine, as a user who is not root, in a prefix of
# that user's own where otvdm is "installed" as its installer does it (MappedExeName in the
# registry, otvdm.exe and its WINDOWS folder), or not:
#  1. no otvdm: the Windows row alone, and Configurer writes the Windows directory;
#  2. otvdm under Program Files (64-bit view), a per-user copy of its file left in the
#     VirtualStore: the otvdm row; chosen, Alt+C writes the real file, and the copy stays as it was;
#  3. the same, otvdm's folder protected: the error, nothing in the VirtualStore;
#  4. otvdm.ini naming another WINDIR (32-bit view only), whose folder holds the file: that
#     folder's row first; Alt+C updates the file there.
# test_place_list_win.exe drives the window and says what it saw; this script looks at the files.
# usage: test_place_list_wine.sh TEST_PLACE_LIST_EXE   (as root: it runs the test as nobody)
set -euo pipefail

if [ "${1:-}" != --inside ]; then
    exe=$(realpath "${1:?usage: test_place_list_wine.sh TEST_PLACE_LIST_EXE}")
    if [ "$(id -u)" -ne 0 ]; then
        # Root passes every permission check: the protection is only real for another user.
        printf '\nSKIP   : needs root, to run the test as a user who is not root\n'
        exit 0
    fi
    user=nobody
    work=$(mktemp -d /tmp/velandor-place-list.XXXXXX)
    trap 'runuser -u "$user" -- env WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
          chmod -R u+w "$work"; rm -rf "$work"' EXIT
    cp "$exe" "$work/test_place_list_win.exe"
    cp "$0" "$work/test.sh"
    chmod 755 "$work"
    chown -R "$user:" "$work"
    runuser -u "$user" -- env -i PATH=/usr/bin:/bin LANG="${LANG:-C.UTF-8}" HOME="$work" \
        WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEQT_FORCE_STDERR_LOGGING=1 \
        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
        xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" bash "$work/test.sh" --inside "$work"
    exit $?
fi

work=$2
wineboot --init >/dev/null 2>&1
wineserver -w
drive=$WINEPREFIX/drive_c
windows=$drive/windows
store=$drive/users/$(id -un)/AppData/Local/VirtualStore
[ -d "$windows" ] && [ -d "$(dirname "$store")" ] || { echo "FAIL: no prefix made"; exit 1; }
otvdm_key='HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\NtVdm64\0OTVDM'
failures=0

fail() { echo "FAIL: $case_name: $*"; failures=$((failures + 1)); }

# The list's rows ("reader|folder;..."), the row to choose and the box that follows.
list() {
    local output=$work/output.txt
    if ! VELANDOR_EXPECTED_ROWS=$1 VELANDOR_CHOOSE=$2 VELANDOR_EXPECTED_BOX=$3 \
        wine "$work/test_place_list_win.exe" >"$output" 2>&1; then
        fail "the window test failed:"
        grep -E '^(FAIL|   Actual|   Expected|   Loc|QWARN|QFATAL)' "$output" || cat "$output"
    fi
    wineserver -w
}

# The file holds the three keys of the default choice, whatever else it holds.
configured() {
    local text
    text=$(tr -d '\r' <"$1" 2>/dev/null) || return 1
    grep -qx 'wm=134' <<<"$text" && grep -qx 'grmode=1' <<<"$text" &&
        grep -qx 'grmf=4' <<<"$text"
}

install_otvdm() { # folder (Windows), view
    wine reg add "$otvdm_key" /v MappedExeName /t REG_SZ /d "$1\\otvdm.exe" /f "/reg:$2" \
        >/dev/null 2>&1
}
forget_otvdm() {
    for view in 64 32; do
        wine reg delete "$otvdm_key" /f "/reg:$view" >/dev/null 2>&1 || true
    done
}

case_name="no otvdm: the Windows row alone"
rm -f "$windows/Quorbel.ini"
list 'Windows|C:\windows' 'Windows|C:\windows' Information
configured "$windows/Quorbel.ini" || fail "the Windows directory's file lacks the keys"
rm -f "$windows/Quorbel.ini"

case_name="otvdm under Program Files: the real file, never the copy"
otvdm=$drive/Program\ Files/otvdm
mkdir -p "$otvdm/WINDOWS" "$store/Program Files/otvdm/WINDOWS"
printf 'MZ' >"$otvdm/otvdm.exe"
install_otvdm 'C:\Program Files\otvdm' 64
copy="$store/Program Files/otvdm/WINDOWS/Quorbel.ini"
printf '[setup]\r\nwm=6\r\n' >"$copy"
list 'Windows|C:\windows;otvdm|C:\Program Files\otvdm\WINDOWS' \
    'otvdm|C:\Program Files\otvdm\WINDOWS' Information
configured "$otvdm/WINDOWS/Quorbel.ini" || fail "otvdm's file lacks the keys"
[ "$(cat "$copy")" = "$(printf '[setup]\r\nwm=6\r\n')" ] || fail "the per-user copy was written"
rm -rf "$store/Program Files" "$otvdm/WINDOWS/Quorbel.ini"

case_name="otvdm's folder protected: the error, no copy"
chmod a-w "$otvdm/WINDOWS"
list 'Windows|C:\windows;otvdm|C:\Program Files\otvdm\WINDOWS' \
    'otvdm|C:\Program Files\otvdm\WINDOWS' Erreur
[ ! -e "$otvdm/WINDOWS/Quorbel.ini" ] || fail "a file was written in otvdm's folder"
[ ! -e "$store/Program Files" ] || fail "something was written in the VirtualStore: $(find "$store")"
chmod u+w "$otvdm/WINDOWS"

case_name="otvdm.ini naming another WINDIR: that folder, first when it holds the file"
forget_otvdm
install_otvdm 'C:\Program Files\otvdm' 32
printf '[otvdm]\r\nWINDIR=C:\\Jeux16\\WINDOWS\r\n' >"$otvdm/otvdm.ini"
mkdir -p "$drive/Jeux16/WINDOWS"
printf '[autre]\r\nx=1\r\n' >"$drive/Jeux16/WINDOWS/Quorbel.ini"
list 'otvdm|C:\Jeux16\WINDOWS;Windows|C:\windows' 'otvdm|C:\Jeux16\WINDOWS' Information
configured "$drive/Jeux16/WINDOWS/Quorbel.ini" || fail "the file in WINDIR lacks the keys"
tr -d '\r' <"$drive/Jeux16/WINDOWS/Quorbel.ini" | grep -qx 'x=1' || fail "the other key is gone"
[ ! -e "$otvdm/WINDOWS/Quorbel.ini" ] || fail "otvdm's default folder was written"
[ ! -e "$store/Program Files" ] || fail "something was written in the VirtualStore"

[ "$failures" -eq 0 ] || exit 1
echo "PASS: the four cases"
