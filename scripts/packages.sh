# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the scripts that install, or need, what comes from the distribution's packages.

# Runs a command as root: directly when already root, else through sudo.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        command -v sudo >/dev/null || { echo "'$*' needs root or sudo." >&2; return 1; }
        sudo "$@"
    fi
}

# Prints those of the given packages that are not installed, one a line.
missing_packages() {
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            echo "$package"
    done
}

# Installs those of the given packages that are not installed yet; does nothing when all are.
install_missing() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q \
        --no-install-recommends "${missing[@]}"
}

# What building, running, testing and packaging Velandor on Linux needs.
linux_packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
    libxcb1-dev                      # desktop hints Qt has no API for (taskbar listing, frame)
    fonts-wine                       # the "MS Sans Serif" face the windows are designed for
    fonts-dejavu-core qt6-svg-dev    # the banner and icon drawing program: lettering, SVG
    xvfb xauth xfwm4 dbus dbus-x11 xdotool x11-utils  # real-display tests
    clang libclang-rt-dev            # libFuzzer for the fuzz targets (writer, VDF reader)
    desktop-file-utils appstream     # validating the desktop entry and metainfo
    libglib2.0-bin                   # gio launch: a menu entry started as a desktop starts it
    dpkg-dev file lintian            # packaging, and Debian's checks of the package
    llvm                             # llvm-rc, to compile the Windows version record in a test
    strace                           # makes one system call fail in the writer's tests
    acl                              # setfacl: files with ACLs in the writer's tests
    libyaml-cpp-dev                  # the game managers' YAML files, in the Wine prefix search
    libsqlite3-dev                   # Lutris' database, in the Wine prefix search
    libsdl2-dev                      # Game Mode's controller: SDL2's headers (the library is loaded)
    fuse3 libfuse3-dev               # a share that goes away while mounted, in the search's tests
)

# What building, packaging and testing the Windows version needs beyond the Linux build's packages.
# Qt needs MinGW's posix thread model (std::mutex, std::thread); the build names the compilers with
# their -posix suffix because installing the win32 variant moves the unsuffixed alternatives.
windows_packages=(
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev
    wine wine64                       # runs the tests and the packages (64-bit programs only)
    nsis                              # makensis, the installer
    dpkg-dev                          # apt-get source unpacks and patches Qt's source with it
    zip unzip
)

# What the portable Linux build needs beyond the Linux build's packages: the development files of
# the libraries its static Qt leaves to the system, and the static archives of those it links in
# (the xcb utility libraries are not on every desktop; yaml-cpp's and SQLite's archives come with
# libyaml-cpp-dev and libsqlite3-dev).
linux_portable_packages=(
    libx11-dev libx11-xcb-dev libxcb1-dev libxkbcommon-dev libxkbcommon-x11-dev
    meson bison                       # xkbcommon's own build, for its static archives
    libfontconfig-dev libfreetype-dev zlib1g-dev
    libxcb-randr0-dev libxcb-render0-dev libxcb-shape0-dev libxcb-shm0-dev libxcb-sync-dev
    libxcb-xfixes0-dev libxcb-xinerama0-dev libxcb-xkb-dev libxcb-xinput-dev
    libxcb-icccm4-dev libxcb-image0-dev libxcb-keysyms1-dev libxcb-render-util0-dev
    libxcb-util-dev
    libatspi2.0-dev                   # the screen reader bridge's headers (D-Bus is loaded at run time)
    dpkg-dev                          # apt-get source unpacks and patches Qt's source with it
    binutils                          # objdump, which checks what the program needs
)

# What the portable program may take of the system: the libraries that every desktop has, and
# nothing else (xkbcommon, which Xfce, MATE and a minimal Arch lack, is linked in). The check's
# fresh roots install exactly these (scripts/check-linux-portable.sh), and package-linux.sh refuses
# a program that names a library none of them ships (glibc's and GCC's runtime are in every root).
# shellcheck disable=SC2034 # read by the scripts that source this file
linux_portable_runtime_packages=(libx11-6 libx11-xcb1 libxcb1 libxcb-randr0 libxcb-render0
    libxcb-shape0 libxcb-shm0 libxcb-sync1 libxcb-xfixes0 libfontconfig1 libfreetype6 zlib1g
    libdbus-1-3)
# What checking the portable tarball needs on this machine (scripts/check-linux-portable.sh): a
# display and its resolution (xrdb), keys, pictures of the window (xwd), and what a screen reader
# is told of it (AT-SPI).
# shellcheck disable=SC2034 # read by the scripts that source this file
linux_portable_check_packages=(xvfb xauth xdotool x11-apps x11-xserver-utils
    dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0)

# Whether apt knows source packages (a deb-src entry), which apt-get source needs.
has_source_entry() {
    apt-get indextargets 2>/dev/null | grep -q '^Identifier: Sources'
}

# Fails, naming what is missing, when the Windows toolchain has not been installed.
require_windows_toolchain() {
    local missing
    mapfile -t missing < <(missing_packages "${linux_packages[@]}" "${windows_packages[@]}")
    if [ ${#missing[@]} -ne 0 ]; then
        echo "Missing for the Windows build: ${missing[*]}." >&2
        echo "Install them with: bash scripts/install-deps.sh --windows" >&2
        return 1
    fi
}

# Fails, naming what is missing, when the portable Linux build's packages have not been installed.
require_linux_portable_packages() {
    local missing
    mapfile -t missing < <(missing_packages "${linux_packages[@]}" "${linux_portable_packages[@]}")
    if [ ${#missing[@]} -ne 0 ]; then
        echo "Missing for the portable Linux build: ${missing[*]}." >&2
        echo "Install them with: bash scripts/install-deps.sh --linux-portable" >&2
        return 1
    fi
}
