// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace desktop {

// What the program tells Qt through the environment before the application object exists (the
// platform plugin, Game Mode's scale) is meant for this process alone: the programs it starts
// (the opener of Steam's keyboard, a browser) are to see the user's own settings.

// Sets `name` to `value` for Qt's start, keeping the user's own value (or its absence).
void setForQtAlone(const char* name, const QByteArray& value);
// Once the application object has read them: puts back the user's values of every variable set
// by setForQtAlone, and unsets those the user had not set.
void restoreUserEnvironment();

} // namespace desktop
