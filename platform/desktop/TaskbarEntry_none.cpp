// SPDX-License-Identifier: GPL-3.0-or-later
// Where the desktop has no way known to this program to keep a window off its taskbar, every
// window keeps its entry.
#include "TaskbarEntry.h"

namespace desktop {

void keepOutOfTaskbar(QWidget&) {}

} // namespace desktop
