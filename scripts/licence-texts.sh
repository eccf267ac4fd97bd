# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# The licence texts every self-contained download (the Windows zip, the portable Linux tarball)
# begins with: its notice, Velandor's licence, then Qt's, which the program carries inside it.
# Sourced by scripts/package-windows.sh and scripts/package-linux.sh, which add what they link in.

# usage: licence_texts_head NOTICE VERSION   (the notice's @VERSION@, @QT_VERSION@ and
#                                             @QT_PACKAGE_VERSION@ filled in from qt6-base-dev)
licence_texts_head() {
    local qt_package_version
    qt_package_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
    sed -e "s/@VERSION@/$2/g" -e "s/@QT_VERSION@/${qt_package_version%%+*}/g" \
        -e "s/@QT_PACKAGE_VERSION@/$qt_package_version/g" "$1"
    cat "$(dirname "${BASH_SOURCE[0]}")/../LICENSE"
    printf '\n\n%s\n\n' "=== Qt: the GNU Lesser General Public License, version 3 ==="
    cat /usr/share/common-licenses/LGPL-3
    printf '\n\n%s\n\n' "=== Qt and the libraries it bundles: copyright and licences, as Debian lists them ==="
    cat /usr/share/doc/libqt6core6/copyright
}
