// SPDX-License-Identifier: GPL-3.0-or-later
// On Windows the program carries both faces and Qt's French texts in its own resources: Windows
// has neither face as an outline font Qt can use ("MS Sans Serif" is a raster font there, which
// Qt does not list), and the program is one file.
#include "Look_p.h"

namespace platform {

QStringList faceCandidates(const QString& faceFile) {
    return {QStringLiteral(":/fonts/") + faceFile};
}

QString qtTranslationsDirectory() {
    return QStringLiteral(":/translations");
}

} // namespace platform
