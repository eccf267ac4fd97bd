// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestWindowsDirectory.h"

#include <QDir>
#include <QFile>

QString prepareWindowsDirectory(const QString& prefix, bool* ok) {
    const QDir dir(prefix);
    *ok = dir.mkpath(QStringLiteral("drive_c/windows")) &&
          dir.mkpath(QStringLiteral("dosdevices")) &&
          QFile::link(QStringLiteral("../drive_c"), dir.filePath(QStringLiteral("dosdevices/c:")));
    qputenv("WINEPREFIX", QFile::encodeName(prefix));
    return QStringLiteral("C:\\Windows");
}
