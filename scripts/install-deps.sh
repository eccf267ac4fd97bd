#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, running and testing Velandor needs, from the distribution's packages.
# Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
    libxcb1-dev                      # desktop hints Qt has no API for (taskbar listing, frame)
    fonts-wine                       # the "MS Sans Serif" face the windows are designed for
    fonts-dejavu-core qt6-svg-dev    # the banner and icon drawing program: lettering, SVG
    xvfb xauth xfwm4 dbus dbus-x11 xdotool x11-utils  # real-display tests
    clang libclang-rt-dev            # libFuzzer for the writer's fuzz target
    desktop-file-utils appstream     # validating the desktop entry and metainfo
    dpkg-dev file lintian            # packaging, and Debian's checks of the package
    llvm                             # llvm-rc, to compile the Windows version record in a test
    strace                           # makes one system call fail in the writer's tests
    libyaml-cpp-dev                  # the game managers' YAML files, in the Wine prefix search
)

# shellcheck source=scripts/packages.sh
source "$(dirname "$0")/packages.sh"
install_missing "${packages[@]}"
