// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayPlatform.h"

#include <QtGlobal>

namespace platform {

QByteArray platformToRequest(const QByteArray& userPlatform, const QByteArray& display) {
    if (!userPlatform.isEmpty() || display.isEmpty())
        return {};
    return QByteArrayLiteral("xcb");
}

void preferX11WhereReachable() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QByteArray platform = platformToRequest(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
#endif
}

} // namespace platform
