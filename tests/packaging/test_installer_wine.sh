#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer under Wine, in a prefix of its own: a silent install for the current user
# puts the program, its uninstaller, its Start menu entry and its "Applications" record in place,
# and the installed program starts; the silent uninstall then removes all of it, and leaves alone
# a file of the user's that was put in the program's folder.
# usage: test_installer_wine.sh SETUP_EXE   (on an X display: test-windows.sh runs it on Xvfb)
set -euo pipefail
setup=$(realpath "${1:?usage: test_installer_wine.sh SETUP_EXE}")
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
wineboot --init >/dev/null 2>&1
wineserver -w

user=$(ls "$WINEPREFIX/drive_c/users" | grep -vx Public | head -n1)
home=$WINEPREFIX/drive_c/users/$user
folder=$home/AppData/Local/Programs/Velandor
shortcut=$home/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Velandor.lnk
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velandor'
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
listing() { (CDPATH='' cd -P -- "$folder" 2>/dev/null && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' '); }

install() {
    wine "$setup" /S >/dev/null 2>&1
    wineserver -w
}
# The uninstaller copies itself out of the folder and runs from there, so that it can remove
# itself: wait for every process of the prefix to end.
uninstall() {
    wine "$folder/Désinstaller Velandor.exe" /S >/dev/null 2>&1
    wineserver -w
}

install
[ "$(listing)" = "./Désinstaller Velandor.exe ./velandor.exe " ] ||
    fail "installed folder: $(listing)"
[ -f "$shortcut" ] || fail "no Start menu entry"
wine reg query "$key" /v UninstallString >/dev/null 2>&1 || fail "no Applications record"

# The installed program starts: its main window comes up.
wine "$folder/velandor.exe" >/dev/null 2>&1 &
deadline=$((SECONDS + 60))
until xdotool search --onlyvisible --name '^Velandor - Version' >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || { fail "the installed program shows no window"; break; }
    sleep 0.1
done
wineserver -k
wait 2>/dev/null || true

uninstall
[ ! -e "$folder" ] || fail "the folder stays after uninstalling: $(listing)"
[ ! -e "$shortcut" ] || fail "the Start menu entry stays"
! wine reg query "$key" >/dev/null 2>&1 || fail "the Applications record stays"

# A file of the user's in the program's folder is the user's: it stays, whole.
install
printf 'mes notes\r\n' >"$folder/notes.txt"
uninstall
[ "$(listing)" = "./notes.txt " ] || fail "after uninstalling, the folder holds: $(listing)"
[ "$(cat "$folder/notes.txt" 2>/dev/null)" = $'mes notes\r' ] || fail "the user's file changed"

[ "$failures" -eq 0 ] || exit 1
echo "PASS: installed, started, uninstalled"
