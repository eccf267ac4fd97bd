// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Where this platform keeps the program's two faces and Qt's French texts. One implementation a
// platform, chosen by CMake.

// The places to look for a face of fonts-wine ("ms_sans_serif.ttf"), in order.
QStringList faceCandidates(const QString& faceFile);

// The directory that holds Qt's own translations (qtbase_fr.qm).
QString qtTranslationsDirectory();

} // namespace platform
