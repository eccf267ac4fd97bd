// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace desktop {

// Keeps a window out of the taskbar and the pager, so that the program shows one entry, its main
// window's, as on Windows. Only its listing changes: it stacks like any other window. On X11 it
// adds the skip-taskbar and skip-pager states; call it each time before the window is mapped
// (window managers drop the states of a hidden window): it sets them on the window and asks the
// window manager for them once the window is shown, and again whenever it drops them while the
// window is shown. On Windows a hidden window of its own owns it, which keeps it off the taskbar.
void keepOutOfTaskbar(QWidget& window);

} // namespace desktop
