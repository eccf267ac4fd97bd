// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayPlatform.h"

#include "QtEnvironment.h"

#include <QtGlobal>

namespace desktop {

void choosePlatform() {
    const QByteArray platform = platformToRequest(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"));
    if (!platform.isEmpty())
        setForQtAlone("QT_QPA_PLATFORM", platform);
}

} // namespace desktop
