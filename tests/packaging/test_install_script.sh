#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The portable download's install.sh, run as a player runs it: the menu entry it adds starts the
# program the way a desktop starts it (gio launch, GLib's own reading of the entry) from a folder
# of any name, --uninstall leaves the home folder as it found it, and what would break the menu or
# remove what is not ours is refused with a message.
set -euo pipefail
source_root=$(CDPATH='' cd -P -- "$(dirname -- "$0")/../.." && pwd)
# Not under /tmp or ~/.cache, which install.sh takes for an archive viewer's temporary folder.
work=$(mktemp -d "${HOME:?}/.velandor-install-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A folder as the tarball unpacks, its program a stand-in that notes that it was started.
unpack() {
    local folder=$1
    mkdir -p "$folder/share/applications" "$folder/share/icons/hicolor/48x48/apps"
    cp "$source_root/resources/linux/install.sh" "$folder/"
    cp "$source_root/resources/velandor.desktop" "$folder/share/applications/"
    cp "$source_root/resources/icons/velandor-48.png" \
        "$folder/share/icons/hicolor/48x48/apps/velandor.png"
    # shellcheck disable=SC2016 # $HOME is the stand-in's, when it runs
    printf '#!/bin/sh\nprintf started >"$HOME/started"\n' >"$folder/velandor"
    chmod 755 "$folder/velandor" "$folder/install.sh"
}
# Runs install.sh of FOLDER with ARGUMENTS as a player with a home of their own; what it says goes
# to $work/said.
run_install() {
    local folder=$1
    shift
    env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 TMPDIR="$work/tmp" \
        "$folder/install.sh" "$@" >"$work/said" 2>&1
}
# Starts the menu entry as GNOME or Cinnamon does; fails when GLib refuses the entry.
launch_entry() {
    rm -f "$work/home/started"
    env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 XDG_DATA_DIRS=/usr/share \
        XDG_CACHE_HOME="$work/gio-cache" \
        gio launch "$work/home/.local/share/applications/velandor.desktop" >/dev/null 2>&1 ||
        return 1
    for _ in $(seq 50); do
        [ -f "$work/home/started" ] && return 0
        sleep 0.1
    done
    return 1
}
home_listing() { (cd "$work/home" && find . | sort); }
mkdir -p "$work/home" "$work/tmp"

# A folder named with what a shell, a desktop entry and a field code treat specially.
odd="$work/Jeux d'été \$HOME \"100%\" a\\b \`x\` ;&"
unpack "$odd"
before=$(home_listing)
run_install "$odd" || fail "install.sh refused a folder named $odd: $(cat "$work/said")"
entry=$work/home/.local/share/applications/velandor.desktop
desktop-file-validate "$entry" || fail "the menu entry does not validate"
launch_entry || fail "gio launch did not start the program of $odd"
run_install "$odd" --uninstall || fail "--uninstall failed: $(cat "$work/said")"
rm -f "$work/home/started"
[ "$(home_listing)" = "$before" ] ||
    fail "--uninstall left: $(diff <(echo "$before") <(home_listing) | grep '^[<>]' || true)"

# The folder moved after install.sh: the stale entry stays out of the menu (TryExec).
run_install "$odd" || fail "install.sh failed again: $(cat "$work/said")"
mv "$odd" "$work/moved"
launch_entry && fail "the menu entry still starts something once the folder has moved"
run_install "$work/moved" --uninstall

# A record folder without its record (an installation interrupted): install.sh goes on.
plain="$work/Velandor-1.2"
unpack "$plain"
mkdir -p "$work/home/.local/share/velandor-portable"
run_install "$plain" || fail "a record folder without its record stopped install.sh: $(cat "$work/said")"
launch_entry || fail "after a record folder without its record, the entry starts nothing"

# A record naming a file that install.sh never adds: --uninstall leaves that file alone.
touch "$work/precious"
echo "$work/precious" >>"$work/home/.local/share/velandor-portable/installed"
run_install "$plain" --uninstall
[ -f "$work/precious" ] || fail "--uninstall removed a file its record named but it never added"
grep -q "never adds" "$work/said" || fail "--uninstall said nothing of the strange record line"
[ ! -e "$entry" ] || fail "--uninstall left the menu entry"

# Refused with a message, nothing added: a control character in the folder's path, and a
# temporary folder (an archive viewer's copy of the tarball).
expect_refused() {
    local folder=$1 expected=$2 what=$3
    unpack "$folder"
    if run_install "$folder"; then
        fail "$what: install.sh went on"
    elif ! grep -q "$expected" "$work/said"; then
        fail "$what: install.sh did not say '$expected': $(cat "$work/said")"
    fi
    [ ! -e "$entry" ] || fail "$what: a menu entry was added"
}
expect_refused "$work/tab$(printf '\t')name" "control character" "a tab in the folder's name"
expect_refused "$work/tmp/ark-x1/Velandor-1.2" "Extract the archive first" "a temporary folder"

# Started by a relative path with CDPATH exported, which names a folder holding a copy of the same
# name: install.sh stays in its own folder, and the menu entry starts its own program.
unpack "$work/here/Velandor-1.2"
unpack "$work/elsewhere/Velandor-1.2"
(cd "$work/here" && env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 TMPDIR="$work/tmp" \
    CDPATH="$work/elsewhere" Velandor-1.2/install.sh >"$work/said" 2>&1) ||
    fail "with CDPATH exported, install.sh failed: $(cat "$work/said")"
started=$(readlink "$work/home/.local/share/velandor-portable/velandor" || true)
[ "$started" = "$work/here/Velandor-1.2/velandor" ] ||
    fail "with CDPATH exported, the menu entry starts '$started'"
run_install "$work/here/Velandor-1.2" --uninstall

[ "$failures" -eq 0 ] && echo "install.sh: every case passes"
exit $((failures > 0))
