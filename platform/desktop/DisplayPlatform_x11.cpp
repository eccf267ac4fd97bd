// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayPlatform.h"

#include <QList>

namespace desktop {

namespace {

// Whether a QT_QPA_PLATFORM value ("wayland;xcb", "xcb:option") names xcb among its platforms.
bool namesXcb(const QByteArray& platforms) {
    const QList<QByteArray> entries = platforms.split(';');
    for (const QByteArray& entry : entries)
        if (entry.split(':').first().trimmed().toLower() == "xcb")
            return true;
    return false;
}

} // namespace

QByteArray platformToRequest(const QByteArray& userPlatform, const QByteArray& display) {
    if (display.isEmpty())
        return {};
    if (userPlatform.isEmpty())
        return QByteArrayLiteral("xcb");
    // A whole session's QT_QPA_PLATFORM=wayland must not stop a program that has no Wayland
    // plugin (Qt ends it with a fatal error): the user's platforms stay first, and xcb is tried
    // after them, which Qt does for a list.
    if (namesXcb(userPlatform))
        return {};
    return userPlatform + ";xcb";
}

} // namespace desktop
