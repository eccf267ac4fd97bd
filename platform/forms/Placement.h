// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QScreen;
class QWidget;

namespace forms {

// The screen a new window belongs on: the one of the active window, else the primary one.
QScreen* screenForNewWindow();

// Centres the whole window, frame included, on its screen; call before it is shown. Where the
// window manager tells the frame only later, the window is centred again then.
void centreOnScreen(QWidget& window);

} // namespace forms
