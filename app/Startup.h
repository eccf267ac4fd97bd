// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {
class TApplication;
}

// Everything the program does between creating the application object and running its message
// loop: the look, the hints, the title, then the main, help and About windows in that order.
// The main window's creation runs the large-fonts check, which may post the end request.
void startUp(platform::TApplication& application);
