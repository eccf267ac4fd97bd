// SPDX-License-Identifier: GPL-3.0-or-later
// Where the frame cannot be known before the window is shown, the window is placed without it.
#include "FrameExtents.h"

namespace desktop {

void withFrameMargins(QWidget&, std::function<void(const QMargins& frame)> place) {
    place({});
}

} // namespace desktop
