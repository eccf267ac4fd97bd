// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Version.h"

#include <QString>

// Every text that shows the version. The windows' designs keep the text they were drawn with;
// the program replaces it with these at start-up.
namespace version {

// The program's title, the text of its taskbar entry.
inline QString applicationTitle() {
    return QStringLiteral("Velandor - Version %1").arg(QString::fromLatin1(Product));
}

// The main window's caption.
inline QString mainCaption() {
    return applicationTitle() + QStringLiteral(" (Quorbel)");
}

// The version line of the About window and of the main window's banner.
inline QString aboutLine() {
    return QStringLiteral("Version %1 (Quorbel) pour Windows 32 bits")
        .arg(QString::fromLatin1(Product));
}

} // namespace version
