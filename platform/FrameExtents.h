// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>

class QWidget;

namespace platform {

// The frame (title bar and borders) the window manager will put around a window that is not shown
// yet, asked of the window manager itself (on Windows, of the system); no margins where there is
// no window manager or it cannot say. Lets a window be placed by its outer size before it appears.
QMargins expectedFrameMargins(QWidget& window);

} // namespace platform
