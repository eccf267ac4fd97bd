// SPDX-License-Identifier: GPL-3.0-or-later
// On Linux the faces come from the fonts-wine package and Qt's texts from the system's Qt.
#include "Look_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QStandardPaths>

namespace platform {

// The usual place, the data directories, and beside an installation of the program in another
// prefix.
QStringList faceCandidates(const QString& faceFile) {
    const QString relative = QStringLiteral("wine/fonts/") + faceFile;
    QStringList candidates{QStringLiteral("/usr/share/") + relative};
    candidates += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, relative);
    candidates += QDir(QCoreApplication::applicationDirPath())
                      .filePath(QStringLiteral("../share/") + relative);
    return candidates;
}

QString qtTranslationsDirectory() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

} // namespace platform
