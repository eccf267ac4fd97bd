#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Adds Velandor to your applications menu: a menu entry that starts the program in this folder,
# and its icons, for you alone, under ~/.local/share (or $XDG_DATA_HOME); no root needed. Run it
# again after moving the folder. With --uninstall, removes exactly what it added.
# usage: ./install.sh [--uninstall]
set -eu

here=$(cd "$(dirname "$0")" && pwd -P)
data=${XDG_DATA_HOME:-$HOME/.local/share}
# What was added, one path a line in the order it was added: files, and the folders made for
# them. --uninstall takes away exactly these.
record_dir=$data/velandor-portable
record=$record_dir/installed

uninstall() {
    [ -f "$record" ] || return 0
    # Last added, first removed: a folder goes once what was put in it is gone (the record too),
    # and only if nothing else was put there meanwhile.
    added=$(sed -n '1!G;h;$p' "$record")
    rm -f "$record"
    printf '%s\n' "$added" | while IFS= read -r path; do
        if [ -d "$path" ] && [ ! -L "$path" ]; then
            rmdir "$path" 2>/dev/null || true
        else
            rm -f "$path"
        fi
    done
}

# The folders that FOLDER needs made, itself included, outermost first, one a line.
missing_folders() {
    folder=$1 missing=
    while [ ! -d "$folder" ]; do
        missing="$folder
$missing"
        folder=$(dirname "$folder")
    done
    printf '%s' "$missing"
}

# Makes the folders that PATH needs, noting each.
make_parents() {
    missing_folders "$(dirname "$1")" | while IFS= read -r folder; do
        mkdir "$folder"
        printf '%s\n' "$folder" >>"$record"
    done
}

# Puts FILE's content at PATH (standard input when FILE is -), noting PATH.
add() {
    make_parents "$2"
    if [ "$1" = - ]; then cat >"$2"; else cp "$1" "$2"; fi
    chmod 644 "$2"
    printf '%s\n' "$2" >>"$record"
}

case ${1:-} in
--uninstall)
    uninstall
    echo "Velandor's menu entry and icons are removed."
    exit 0
    ;;
"") ;;
*)
    echo "usage: ./install.sh [--uninstall]" >&2
    exit 2
    ;;
esac

program=$here/velandor
[ -x "$program" ] || { echo "No program beside install.sh: $program" >&2; exit 1; }
case $program in
*'
'*) echo "The folder's path holds a line break; move the folder elsewhere." >&2; exit 1 ;;
esac

# An earlier installation (perhaps from another folder) goes first.
uninstall
# The record's folder, and those above it that a new account may lack (~/.local/share), are
# noted first, so that they go last.
missing=$(missing_folders "$record_dir")
printf '%s\n' "$missing" | while IFS= read -r folder; do mkdir "$folder"; done
printf '%s\n' "$missing" >"$record"

(cd "$here/share" && find icons -type f) | sort | while IFS= read -r icon; do
    add "$here/share/$icon" "$data/$icon"
done

# The desktop entry starts the program where it is. Its path is quoted as freedesktop.org's
# desktop entry format wants an Exec argument ("\", """, "`" and "$" escaped inside double
# quotes), then written as a desktop entry string (backslashes doubled), with "%" doubled as no
# field code.
quoted=$(printf '%s' "$program" | sed -e 's/[\\"`$]/\\&/g' -e 's/\\/\\\\/g' -e 's/%/%%/g')
sed "s|^Exec=.*|Exec=\"$(printf '%s' "$quoted" | sed 's/[|&\\]/\\&/g')\"|" \
    "$here/share/applications/velandor.desktop" | add - "$data/applications/velandor.desktop"

printf 'Velandor is in your applications menu (it starts %s).\n' "$program"
printf 'To take it away: %s --uninstall\n' "$here/install.sh"
