#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that a Debian package of Velandor installs with apt on this system and starts: run as root
# on a fresh root of the package's release (scripts/release.sh does), where it installs the
# package and what it needs, then starts the program on a display of its own.
# usage: scripts/check-deb-install.sh PACKAGE.deb
set -euo pipefail
package=$(realpath "${1:?usage: scripts/check-deb-install.sh PACKAGE.deb}")
export DEBIAN_FRONTEND=noninteractive
apt-get update -q >/dev/null
apt-get install -y -q "$package" >/dev/null
apt-get install -y -q --no-install-recommends xvfb xauth xdotool >/dev/null
# Started on a display of its own, it shows its main window under its own caption.
# shellcheck disable=SC2016
xvfb-run -a sh -c 'velandor & xdotool search --sync --name "^Velandor - Version" >/dev/null
                   status=$?; kill $!; exit $status'
echo "installed and started: $(dpkg-query -W velandor)"
