// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayPlatform.h"

#include <QtGlobal>

namespace platform {

QByteArray platformToRequest(const QByteArray& userPlatform, const QByteArray& display) {
    if (!userPlatform.isEmpty())
        return {};
#ifdef Q_OS_WIN
    Q_UNUSED(display);
    return QByteArrayLiteral("windows:fontengine=freetype");
#else
    if (display.isEmpty())
        return {};
    return QByteArrayLiteral("xcb");
#endif
}

void choosePlatform() {
    const QByteArray platform = platformToRequest(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

} // namespace platform
