// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QString>

namespace forms {

// A picture of the program's resources, read as the format it is stored in (`"png"`, `"bmp"`).
// Qt would otherwise guess the format, and guessing first loads every image plugin installed on
// the system, with their libraries: a cost every start would pay for pictures it knows.
QPixmap resourcePicture(const QString& path, const char* format);

} // namespace forms
