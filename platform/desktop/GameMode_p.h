// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace desktop {

// Sends a request to Steam's on-screen keyboard; each desktop's part of the Game Mode facet.
void sendScreenKeyboardRequest(const QString& url);

} // namespace desktop
