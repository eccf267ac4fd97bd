// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

namespace platform {

// The fixed look the windows are designed for: the "MS Sans Serif" face at 8 points from
// fonts-wine, an explicit widget style with the button-face palette, and Qt's own French texts
// (context menus, "Annuler"...). Call once, before any window is created.
void applyLook(QApplication& application);

} // namespace platform
