#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configurer in the real velandor.exe under Wine, as a user who is not root, with a prefix of that
# user's own whose Windows directory is protected as on Windows 10 and 11:
#  1. the real file refused: the confirmation, the three keys in the per-user copy under
#     AppData\Local\VirtualStore, which starts as the real file byte for byte; the real file
#     untouched;
#  2. the copy present and the real file writable: both get the keys;
#  3. a refused directory outside the places Windows virtualises: the error, nothing written;
#  4. a game's folder in Program Files (x86) typed with its short 8.3 name: the copy, under the
#     folder's long name;
#  5. elevated (Wine reports every program so) and the real file allowed: the real file, the
#     copy, then the users' right to write the real file, which Wine keeps as the file's group
#     write bit;
#  6. not elevated (started with an administrator's limited token): both files, no right given.
# The files in virtualstore/ are the files before and after. Wine's profile API writes a file
# back without its blank lines, so they have none: every byte compared is then one this program
# is answerable for.
# usage: test_virtualstore_wine.sh VELANDOR_EXE LIMITED_LAUNCHER_EXE
#        (as root: it runs the program as nobody)
set -euo pipefail
here=$(CDPATH='' cd -P -- "$(dirname -- "$0")" && pwd)

if [ "${1:-}" != --inside ]; then
    exe=$(realpath "${1:?usage: test_virtualstore_wine.sh VELANDOR_EXE LIMITED_LAUNCHER_EXE}")
    launcher=$(realpath "${2:?usage: test_virtualstore_wine.sh VELANDOR_EXE LIMITED_LAUNCHER_EXE}")
    if [ "$(id -u)" -ne 0 ]; then
        # Root passes every permission check: the protection is only real for another user.
        printf '\nSKIP   : needs root, to run velandor.exe as a user who is not root\n'
        exit 0
    fi
    user=nobody
    work=$(mktemp -d /tmp/velandor-virtualstore.XXXXXX)
    trap 'runuser -u "$user" -- env WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
          chmod -R u+w "$work"; rm -rf "$work"' EXIT
    cp "$exe" "$work/velandor.exe"
    cp "$launcher" "$work/limited_launcher.exe"
    cp "$0" "$work/test.sh"
    cp -r "$here/virtualstore" "$work/expected"
    chmod 755 "$work"
    chown -R "$user:" "$work"
    # Wine refuses a prefix that the running user does not own: everything below runs as the user.
    runuser -u "$user" -- env -i PATH=/usr/bin:/bin LANG="${LANG:-C.UTF-8}" HOME="$work" \
        WINEPREFIX="$work/prefix" WINEDEBUG=-all \
        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
        xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" bash "$work/test.sh" --inside "$work"
    exit $?
fi

work=$2
expected=$work/expected
wineboot --init >/dev/null 2>&1
wineserver -w
windows=$WINEPREFIX/drive_c/windows
store=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/VirtualStore
[ -d "$windows" ] && [ -d "$(dirname "$store")" ] || { echo "FAIL: no prefix made"; exit 1; }
failures=0

fail() { echo "FAIL: $case_name: $*"; failures=$((failures + 1)); }
same() { cmp -s "$1" "$2" || fail "$3"; }

# Starts velandor.exe (through the programs of `launch` first, when set), types DIRECTORY into
# the directory field when given, presses Alt+C and prints the caption of the box that answers
# ("Information" or "Erreur"); then ends the program.
launch=()
configure() {
    local directory=${1:-} window box="" deadline
    wine "${launch[@]}" "$work/velandor.exe" >/dev/null 2>&1 &
    deadline=$((SECONDS + 60))
    until window=$(xdotool search --onlyvisible --name '^Velandor - Version' 2>/dev/null); do
        [ "$SECONDS" -lt "$deadline" ] || { echo "no main window"; return; }
        sleep 0.1
    done
    xdotool windowfocus "$window"
    sleep 0.5 # Wine's own activation of the window it was told has the focus
    if [ -n "$directory" ]; then
        xdotool key --clearmodifiers ctrl+a
        xdotool type --delay 20 "$directory"
    fi
    xdotool key --clearmodifiers alt+c
    deadline=$((SECONDS + 30))
    until box=$(xdotool search --onlyvisible --name '^(Information|Erreur)$' getwindowname \
        2>/dev/null); do
        [ "$SECONDS" -lt "$deadline" ] || { echo "no box"; break; }
        sleep 0.1
    done
    # The box comes once every write of the press is done: the files are final now.
    wineserver -k
    wait 2>/dev/null || true
    echo "$box"
}

# The Windows directory protected as Windows protects it: neither it nor its files writable.
protect() { chmod a-w "$@"; }
unprotect() { chmod u+w "$@"; }

case_name="refused: the per-user copy"
rm -rf "$store"
cp "$expected/real.ini" "$windows/Quorbel.ini"
protect "$windows/Quorbel.ini" "$windows"
answer=$(configure)
[ "$answer" = Information ] || fail "the box was '$answer', not the confirmation"
same "$windows/Quorbel.ini" "$expected/real.ini" "the real file changed"
[ -f "$store/Windows/Quorbel.ini" ] || fail "no copy in the VirtualStore"
# The copy starts as the real file, whole: every other section is kept, byte for byte.
head -c "$(stat -c %s "$expected/real.ini")" "$store/Windows/Quorbel.ini" 2>/dev/null |
    cmp -s - "$expected/real.ini" || fail "the copy does not start as the real file"
same "$store/Windows/Quorbel.ini" "$expected/real-configured.ini" "the copy lacks the keys"
unprotect "$windows" "$windows/Quorbel.ini"

case_name="allowed, copy present: both"
cp "$expected/real.ini" "$windows/Quorbel.ini"
mkdir -p "$store/Windows"
cp "$expected/copy.ini" "$store/Windows/Quorbel.ini"
answer=$(configure)
[ "$answer" = Information ] || fail "the box was '$answer', not the confirmation"
same "$windows/Quorbel.ini" "$expected/real-configured.ini" "the real file lacks the keys"
same "$store/Windows/Quorbel.ini" "$expected/copy-configured.ini" "the copy lacks the keys"

case_name="refused outside the virtualised places: the error"
rm -rf "$store"
mkdir "$WINEPREFIX/drive_c/Jeux"
cp "$expected/real.ini" "$WINEPREFIX/drive_c/Jeux/Quorbel.ini"
protect "$WINEPREFIX/drive_c/Jeux/Quorbel.ini" "$WINEPREFIX/drive_c/Jeux"
answer=$(configure 'C:\Jeux')
[ "$answer" = Erreur ] || fail "the box was '$answer', not the error"
same "$WINEPREFIX/drive_c/Jeux/Quorbel.ini" "$expected/real.ini" "the file changed"
[ ! -e "$store" ] || fail "something was written in the VirtualStore: $(find "$store")"
unprotect "$WINEPREFIX/drive_c/Jeux"

case_name="short name of a virtualised folder: the per-user copy"
rm -rf "$store"
game="$WINEPREFIX/drive_c/Program Files (x86)/Jeu"
mkdir -p "$game"
cp "$expected/real.ini" "$game/Quorbel.ini"
protect "$game/Quorbel.ini" "$game"
# The short name as this Wine makes it (Windows would say PROGRA~2): what dir /x shows beside it.
short=$(wine cmd /c dir /x "C:\\" 2>/dev/null | tr -d '\r' |
    sed -n 's/.*<DIR> *\([^ ]*~[^ ]*\) *Program Files (x86)$/\1/p') || short=
if [ -z "$short" ]; then
    fail "no short name for Program Files (x86)"
else
    answer=$(configure "C:\\$short\\Jeu")
    [ "$answer" = Information ] ||
        fail "the box was '$answer' for C:\\$short\\Jeu, not the confirmation"
    same "$game/Quorbel.ini" "$expected/real.ini" "the real file changed"
    same "$store/Program Files (x86)/Jeu/Quorbel.ini" "$expected/real-configured.ini" \
        "no copy with the keys under the long name"
fi
unprotect "$game"

# The group write bit: what Wine keeps of a right given to the group of users (it keeps no
# security descriptor of its own, only what maps to the file's mode).
group_may_write() { [ $(($(stat -c '0%a' "$1") & 8#020)) -ne 0 ]; }
# The Windows directory and its other files that the group may write.
others_writable() { find "$windows" -maxdepth 1 ! -name Quorbel.ini -perm -g+w | sort; }

case_name="elevated: both files, then the users' right on the real file"
cp "$expected/real.ini" "$windows/Quorbel.ini"
chmod 644 "$windows/Quorbel.ini"
mkdir -p "$store/Windows"
cp "$expected/copy.ini" "$store/Windows/Quorbel.ini"
before=$(others_writable)
answer=$(configure)
[ "$answer" = Information ] || fail "the box was '$answer', not the confirmation"
same "$windows/Quorbel.ini" "$expected/real-configured.ini" "the real file lacks the keys"
same "$store/Windows/Quorbel.ini" "$expected/copy-configured.ini" "the copy lacks the keys"
group_may_write "$windows/Quorbel.ini" ||
    fail "the real file gives the users no right to write it: $(stat -c %A "$windows/Quorbel.ini")"
[ "$(others_writable)" = "$before" ] || fail "the Windows directory or another of its files got it"

case_name="not elevated: both files, no right given"
launch=("$work/limited_launcher.exe")
cp "$expected/real.ini" "$windows/Quorbel.ini"
chmod 644 "$windows/Quorbel.ini"
cp "$expected/copy.ini" "$store/Windows/Quorbel.ini"
answer=$(configure)
[ "$answer" = Information ] || fail "the box was '$answer', not the confirmation"
same "$windows/Quorbel.ini" "$expected/real-configured.ini" "the real file lacks the keys"
same "$store/Windows/Quorbel.ini" "$expected/copy-configured.ini" "the copy lacks the keys"
! group_may_write "$windows/Quorbel.ini" ||
    fail "a right was given without elevation: $(stat -c %A "$windows/Quorbel.ini")"
launch=()

[ "$failures" -eq 0 ] || exit 1
echo "PASS: the six cases"
