// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayPlatform.h"

namespace desktop {

QByteArray platformToRequest(const QByteArray& userPlatform, const QByteArray& display) {
    if (!userPlatform.isEmpty() || display.isEmpty())
        return {};
    return QByteArrayLiteral("xcb");
}

} // namespace desktop
