# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# A static Qt built once from the host's own qt6-base source, into a cache outside the tree: what
# the Windows build (scripts/build-windows.sh) and the portable Linux build
# (scripts/build-linux.sh) share. Each says what its Qt is (the configure line, the CMake
# arguments, the key of its cache); this file fetches, configures, builds and installs it.
#
#   require_bookworm_host WHAT ELSEWHERE   stops unless this is a Debian 12 host
#   take_host_qt_version                   sets qt_package_version and qt_version: the host's Qt
#   qt_cache_key TEXT...                   prints the key of a cache built from TEXT
#   build_static_qt NAME PREFIX KEY INSTALL_OPTION [CMAKE_ARGUMENT...]
#                                          builds the Qt into PREFIX, unless it is there already
#
# Both read qt_package_version, qt_configure, qt_compile_flags and qt_recorded_prefix, which the
# builder sets before the key of its cache is made from them.

# shellcheck source=scripts/packages.sh
source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"

qt_cache=${XDG_CACHE_HOME:-$HOME/.cache}/velandor

# What neither program nor the Windows tests use of Qt, left out of both Qts: every file less is
# compiled twice on a machine that starts from nothing. Widgets the windows do not have, the style
# sheets and the Fusion style (the look is the Windows style's), item views other than the
# list, the models and proxies of those views, pictures in formats other than PNG, BMP and XPM,
# shared memory, other calendars and the MIME database (the last options of each configure line). Qt 6.4 does not build without the main window and its tool bar, gestures (the
# xcb plugin) or XPM (drag and drop's cursors), unused as the first two are.
# shellcheck disable=SC2034 # read by the builders
qt_unused_features=(
    -no-feature-pdf -no-feature-movie -no-feature-gif
    -no-feature-textodfwriter -no-feature-textmarkdownreader -no-feature-textmarkdownwriter
    -no-feature-graphicsview -no-feature-graphicseffect
    -no-feature-mdiarea -no-feature-dockwidget -no-feature-toolbox -no-feature-calendarwidget
    -no-feature-datetimeedit -no-feature-dial -no-feature-lcdnumber -no-feature-keysequenceedit
    -no-feature-fontcombobox -no-feature-splashscreen -no-feature-syntaxhighlighter
    -no-feature-textbrowser -no-feature-undoview -no-feature-columnview
    -no-feature-datawidgetmapper
    -no-feature-colordialog -no-feature-fontdialog -no-feature-filedialog -no-feature-inputdialog
    -no-feature-progressdialog -no-feature-errormessage -no-feature-wizard
    -no-feature-style-stylesheet -no-feature-cssparser -no-feature-style-fusion
    -no-feature-textedit -no-feature-completer -no-feature-tabwidget
    -no-feature-splitter -no-feature-spinbox -no-feature-sizegrip -no-feature-scroller
    -no-feature-treeview -no-feature-tableview
    -no-feature-undocommand -no-feature-standarditemmodel -no-feature-filesystemmodel
    -no-feature-sortfilterproxymodel -no-feature-transposeproxymodel
    -no-feature-concatenatetablesproxymodel -no-feature-identityproxymodel
    -no-feature-picture -no-feature-ico -no-feature-imageformat_xbm
    -no-feature-imageformat_ppm -no-feature-sharedmemory -no-feature-systemsemaphore
    -no-feature-jalalicalendar -no-feature-islamiccivilcalendar -no-feature-mimetype
)

# Both Qts are of the host's own version, whose tools (moc, uic, rcc) serve their builds.
# shellcheck disable=SC2034 # read by the builders
take_host_qt_version() {
    qt_package_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
    qt_version=${qt_package_version%%+*}
}

# A cache's key: the first 12 hex digits of the SHA-256 of what went into it, a line each.
qt_cache_key() { printf '%s\n' "$@" | sha256sum | cut -c1-12; }

# Each Qt is built from the host's own qt6-base source with the host's compilers; the
# configurations are built and tested with Debian 12's (Qt 6.4.2, GCC 12). Another host would build
# another Qt, untested: stop before spending half an hour on it.
# usage: require_bookworm_host WHAT ELSEWHERE   ("The Windows build", "the release's Windows packages")
require_bookworm_host() {
    . /etc/os-release
    if [ "${ID:-}" != debian ] || [ "${VERSION_CODENAME:-}" != bookworm ]; then
        echo "$1 runs on a Debian 12 (bookworm) host only; this is ${PRETTY_NAME:-unknown}." >&2
        echo "On another machine, run it in a Debian 12 root, or use $2." >&2
        exit 1
    fi
}

# The marker is written last, so an interrupted build is never taken for a cached one. The
# build's own paths do not go into the libraries (nor into what links them); Qt records
# qt_recorded_prefix in itself, the same on every machine, and is installed there under a staging
# directory, then moved into the cache (its CMake files find it wherever it is).
# shellcheck disable=SC2154 # the builder's qt_* variables (above)
build_static_qt() {
    local name=$1 prefix=$2 key=$3 install_option=$4
    shift 4
    if [ -f "$prefix/.complete" ]; then
        echo "$name: $prefix (cached)"
        return 0
    fi
    if ! has_source_entry; then
        echo "$name is built from qt6-base's source, and apt has no deb-src entry." >&2
        echo "Add one with: bash scripts/install-deps.sh $install_option" >&2
        exit 1
    fi
    local work=$qt_cache/qt-build-$key started src
    rm -rf "$work" "$prefix"
    mkdir -p "$work"
    started=$(date +%s)
    (CDPATH='' cd -P -- "$work" && apt-get source -q "qt6-base=$qt_package_version")
    src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
    mkdir -p "$work/build"
    (
        CDPATH='' cd -P -- "$work/build" || exit 1
        "$src/configure" -prefix "$qt_recorded_prefix" "${qt_configure[@]}" -- -G Ninja "$@" \
            -DCMAKE_C_FLAGS="$qt_compile_flags -ffile-prefix-map=$work=/qt" \
            -DCMAKE_CXX_FLAGS="$qt_compile_flags -ffile-prefix-map=$work=/qt"
        echo "$name configured after $(($(date +%s) - started)) s"
        cmake --build . --parallel "$(nproc)"
        DESTDIR="$work/staging" cmake --install .
    )
    mv "$work/staging$qt_recorded_prefix" "$prefix"
    touch "$prefix/.complete"
    rm -rf "$work"
    echo "$name built in $(($(date +%s) - started)) s: $prefix"
}
