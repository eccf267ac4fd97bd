// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace platform {

// The Qt platform plugin Velandor asks for: "xcb" when an X server is reachable (DISPLAY set,
// as Xwayland does on a Wayland desktop) and the user chose no platform (QT_QPA_PLATFORM unset or
// empty); an empty result leaves the choice to Qt. A native Wayland client cannot centre, place or
// raise its own windows, which the windows' behaviour relies on.
QByteArray platformToRequest(const QByteArray& userPlatform, const QByteArray& display);

// Applies platformToRequest to this process's environment. Call before the application object
// exists; a "-platform" argument on the command line still wins over it.
void preferX11WhereReachable();

} // namespace platform
