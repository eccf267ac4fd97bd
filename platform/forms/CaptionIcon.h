// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace forms {

// Takes the caption icon (the system menu) off a window whose native window exists: QWidget
// puts it on every window with a close box, unlike the Windows dialog frame.
void dropCaptionIcon(QWidget& window);

} // namespace forms
