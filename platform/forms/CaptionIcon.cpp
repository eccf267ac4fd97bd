// SPDX-License-Identifier: GPL-3.0-or-later
#include "CaptionIcon.h"

#include <QWidget>
#include <QWindow>

namespace forms {

void dropCaptionIcon(QWidget& window) {
    // Only the native window is told: QWidget would add the hint back to its own flags.
    if (QWindow* native = window.windowHandle(); native != nullptr)
        native->setFlags(native->flags() & ~Qt::WindowSystemMenuHint);
}

} // namespace forms
