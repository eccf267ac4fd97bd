// SPDX-License-Identifier: GPL-3.0-or-later
// Where Qt has no X11 platform to ask for, the choice stays Qt's.
#include "DisplayPlatform.h"

namespace desktop {

QByteArray platformToRequest(const QByteArray&, const QByteArray&) {
    return {};
}

} // namespace desktop
