// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QMargins>

class QWidget;

namespace desktop {

// The frame (title bar and borders) the window manager puts around a window that is not shown
// yet, so that it can be placed by its outer size. Nothing waits for the window manager:
// `place` is called at once with the best margins known (the window's own if the window manager
// has told them, else those it gave the last window it framed, else none), and called again with
// the window's own when the window manager answers later and they differ. Where there is no
// window manager to ask, `place` is called once with no margins; on Windows, once with the frame
// the system draws.
void withFrameMargins(QWidget& window, std::function<void(const QMargins& frame)> place);

} // namespace desktop
