// SPDX-License-Identifier: GPL-3.0-or-later
// Where no gamescope session runs (Windows, a Qt without X11): never in Game Mode, nothing to do.
#include "GameMode.h"
#include "GameMode_p.h"

namespace desktop {

bool inGameMode() {
    return false;
}

void scaleForGameMode(const QSize&) {}

Gamepad* Gamepad::start(QObject*) {
    return nullptr;
}

void sendScreenKeyboardRequest(const QString&) {}

} // namespace desktop
