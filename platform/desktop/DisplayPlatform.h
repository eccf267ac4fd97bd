// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace desktop {

// The Qt platform plugin Velandor asks for, in QT_QPA_PLATFORM's form, given the user's own value
// of it (empty when unset); an empty result leaves the variable as it is.
// - X11 (Linux): "xcb" when an X server is reachable (DISPLAY set, as Xwayland does on a Wayland
//   desktop) and the user chose nothing. A native Wayland client cannot centre, place or raise
//   its own windows, which the windows' behaviour relies on. A user's choice stays first, with
//   xcb behind it when it names no xcb: a platform this build lacks (the portable program has
//   only xcb) or that cannot start then falls back instead of stopping the program.
// - Windows: Qt's own plugin with its FreeType font engine. The default engine lists no bitmap
//   face, so the design's face that the program loads from its own folder would never be used.
// - Elsewhere (a Qt without X11): nothing.
QByteArray platformToRequest(const QByteArray& userPlatform, const QByteArray& display);

// Applies platformToRequest to this process's environment, for Qt alone (QtEnvironment.h). Call
// before the application object exists; a "-platform" argument on the command line still wins
// over it.
void choosePlatform();

} // namespace desktop
