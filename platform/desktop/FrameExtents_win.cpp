// SPDX-License-Identifier: GPL-3.0-or-later
// Windows draws the frame itself and knows it from the window's styles once the native window
// exists.
#include "FrameExtents.h"

#include <QWidget>
#include <QWindow>

namespace desktop {

void withFrameMargins(QWidget& window, std::function<void(const QMargins& frame)> place) {
    window.winId();
    const QWindow* native = window.windowHandle();
    place(native != nullptr ? native->frameMargins() : QMargins());
}

} // namespace desktop
