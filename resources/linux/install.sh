#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Adds Velandor to your applications menu: a menu entry that starts the program in this folder,
# and its icons, for you alone, under ~/.local/share (or $XDG_DATA_HOME); no root needed. Run it
# again after moving the folder. With --uninstall, removes exactly what it added.
# usage: ./install.sh [--uninstall]
set -eu

# A command substitution drops the line breaks a name ends with: an "x" behind them keeps them.
dir=$(dirname -- "$0" && printf x)
here=$(CDPATH='' cd -P -- "${dir%?x}" && pwd -P && printf x)
here=${here%?x}
data=${XDG_DATA_HOME:-}
case $data in /*) ;; *) data=$HOME/.local/share ;; esac # (a relative one is to be ignored)
# What was added, one path a line in the order it was added: files, and the folders made for
# them. --uninstall takes away exactly these.
record_dir=$data/velandor-portable
record=$record_dir/installed
# The menu entry starts the program through this link, whatever the folder is named: desktops
# differ in how they read a command line, but not in how they read a plain path.
link=$record_dir/velandor

say() { printf '%s\n' "$*" >&2; }

# Whether PATH is one that install.sh adds, and so one that --uninstall may remove: a record that
# was edited or damaged must never make it remove anything else.
added_by_us() {
    case $1 in
    */../* | */./* | */.. | */.) return 1 ;;
    "$data"/icons/hicolor/*/apps/velandor.png | "$data"/icons/hicolor/*/apps/velandor.svg) ;;
    "$data/applications/velandor.desktop" | "$link") ;;
    *) return 1 ;;
    esac
}
# Whether FOLDER is one that install.sh may have made: the record's folder or one above it, or a
# folder under the data folder.
folder_made_by_us() {
    case $1 in
    */../* | */./* | */.. | */.) return 1 ;;
    "$data"/*) return 0 ;;
    esac
    case $record_dir in "$1" | "$1"/*) return 0 ;; esac
    return 1
}

uninstall() {
    [ -f "$record" ] || return 0
    # Last added, first removed: a folder goes once what was put in it is gone (the record too),
    # and only if nothing else was put there meanwhile.
    added=$(sed -n '1!G;h;$p' "$record")
    rm -f "$record"
    printf '%s\n' "$added" | while IFS= read -r path; do
        [ -n "$path" ] || continue
        if [ -d "$path" ] && [ ! -L "$path" ]; then
            ! folder_made_by_us "$path" || rmdir "$path" 2>/dev/null || true
        elif added_by_us "$path"; then
            rm -f "$path"
        else
            say "install.sh: $record names $path, which install.sh never adds: left as it is."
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
        [ -n "$folder" ] || continue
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
    say "usage: ./install.sh [--uninstall]"
    exit 2
    ;;
esac

program=$here/velandor
[ -x "$program" ] || { say "No program beside install.sh: $program"; exit 1; }
# A menu entry cannot hold a control character (a line break, a tab) in a path.
case $here in
*[[:cntrl:]]*)
    say "The folder's path holds a control character (a line break or a tab): rename the folder,"
    say "or move it elsewhere, then run install.sh again."
    exit 1
    ;;
esac
case $data in
*[[:cntrl:]]* | *%*)
    say "Your data folder's path holds a % or a control character, which a menu entry cannot"
    say "start a program from: $data"
    exit 1
    ;;
esac
# An archive viewer that opens the tarball extracts it to a temporary folder (Ark, Xarchiver
# under /tmp, File Roller under ~/.cache), deleted once the viewer closes: a menu entry there would
# soon start nothing.
for temporary in /tmp /var/tmp /dev/shm "${TMPDIR:-/tmp}" "${XDG_CACHE_HOME:-$HOME/.cache}"; do
    temporary=$(CDPATH='' cd -P -- "$temporary" 2>/dev/null && pwd -P) || continue
    case $here/ in
    "$temporary"/*)
        say "This folder is a temporary one, deleted when the archive viewer closes: $here"
        say "Extract the archive first, to a folder where it can stay (\"Extract here\" in the"
        say "file manager, or tar -xzf), then run install.sh in that folder."
        exit 1
        ;;
    esac
done

# An earlier installation (perhaps from another folder) goes first.
uninstall
if [ -e "$record_dir" ] && [ ! -d "$record_dir" ]; then
    say "$record_dir is in the way of install.sh's record: move it elsewhere, then try again."
    exit 1
fi
# The record's folder, and those above it that a new account may lack (~/.local/share), are
# noted first, so that they go last. A record folder left without its record (an installation
# interrupted, a record deleted) is used as it is: what the record would have named is written
# again below, and noted.
missing=$(missing_folders "$record_dir")
printf '%s\n' "$missing" | while IFS= read -r folder; do
    [ -z "$folder" ] || mkdir "$folder"
done
if [ -n "$missing" ]; then printf '%s\n' "$missing" >"$record"; else : >"$record"; fi

ln -sfn "$program" "$link"
printf '%s\n' "$link" >>"$record"

(cd "$here/share" && find icons -type f) | sort | while IFS= read -r icon; do
    add "$here/share/$icon" "$data/$icon"
done

# The desktop entry starts the program through the link. Its path is quoted as freedesktop.org's
# desktop entry format wants an Exec argument ("\", """, "`" and "$" escaped inside double
# quotes), then written as a desktop entry string (backslashes doubled). TryExec keeps the entry
# out of the menu once the link leads nowhere (the folder moved or deleted).
as_string() { printf '%s' "$1" | sed 's/\\/\\\\/g'; }
quoted=$(as_string "$(printf '%s' "$link" | sed 's/[\\"`$]/\\&/g')")
for_sed() { printf '%s' "$1" | sed 's/[|&\\]/\\&/g'; }
sed -e "s|^Exec=.*|TryExec=$(for_sed "$(as_string "$link")")\\
Exec=\"$(for_sed "$quoted")\"|" \
    "$here/share/applications/velandor.desktop" | add - "$data/applications/velandor.desktop"

printf 'Velandor is in your applications menu (it starts %s).\n' "$program"
printf 'Before you move or delete this folder, take it away: %s --uninstall\n' "$here/install.sh"
