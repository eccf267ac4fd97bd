#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, running and testing Velandor needs, from the distribution's packages.
# With --windows, also what the Windows version needs: the MinGW-w64 cross compilers, Wine, NSIS
# and zip, and a deb-src entry for the configured suites, from which Qt for Windows is built.
# With --linux-portable, what the portable Linux build needs (scripts/build-linux.sh): the
# libraries its static Qt is built against, and the same deb-src entry, from which it is built.
# Safe to run again: it installs only what is missing.
# usage: scripts/install-deps.sh [--windows | --linux-portable]
set -euo pipefail

# shellcheck source=scripts/packages.sh
source "$(dirname "$0")/packages.sh"

case "${1:-}" in
"") extra=none ;;
--windows) extra=windows ;;
--linux-portable) extra=linux-portable ;;
*) echo "usage: scripts/install-deps.sh [--windows | --linux-portable]" >&2; exit 2 ;;
esac

# apt-get source needs a deb-src entry for the mirror and suites the binaries come from: one is
# added beside the system's own entries, each of them as a deb-src entry.
add_source_entry() {
    local sources
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sources=/etc/apt/sources.list.d/velandor-deb-src.sources
        # Each deb822 stanza of the binaries, as a deb-src stanza.
        awk 'BEGIN { RS = ""; ORS = "\n\n" } /(^|\n)Types:[^\n]*deb( |\n|$)/ {
                 sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' \
            /etc/apt/sources.list.d/debian.sources | as_root tee "$sources" >/dev/null
    else
        sources=/etc/apt/sources.list.d/velandor-deb-src.list
        grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            as_root tee "$sources" >/dev/null
    fi
    echo "No deb-src entry: added $sources (source packages of the configured suites)."
    as_root apt-get -o DPkg::Lock::Timeout=900 update -q
}

case $extra in
windows)
    install_missing "${linux_packages[@]}" "${windows_packages[@]}"
    has_source_entry || add_source_entry
    ;;
linux-portable)
    install_missing "${linux_packages[@]}" "${linux_portable_packages[@]}"
    has_source_entry || add_source_entry
    ;;
none) install_missing "${linux_packages[@]}" ;;
esac
