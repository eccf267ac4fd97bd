#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the Windows zip's program starts alone: unpacked into an empty folder, under a Wine
# prefix of its own, on a virtual display, it shows its main window within two minutes.
# usage: scripts/check-windows-zip.sh Velandor-VERSION-windows-x64.zip
set -euo pipefail
zip=$(realpath "${1:?usage: scripts/check-windows-zip.sh ZIP}")
check=$(mktemp -d)
trap 'rm -rf "$check"' EXIT
(cd "$check" && unzip -q "$zip")
program=$(find "$check" -name velandor.exe)
# shellcheck disable=SC2016
WINEPREFIX="$check/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" PROGRAM="$program" \
    xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" sh -c '
        wineboot --init >/dev/null 2>&1 && wineserver -w
        wine "$PROGRAM" >/dev/null 2>&1 &
        timeout 120 xdotool search --sync --name "^Velandor - Version" >/dev/null
        status=$?
        wineserver -k
        exit $status'
echo "$(basename "$zip"): velandor.exe started alone under Wine"
