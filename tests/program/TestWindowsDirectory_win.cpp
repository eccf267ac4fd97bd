// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestWindowsDirectory.h"

#include <QDir>

QString prepareWindowsDirectory(const QString& prefix, bool* ok) {
    *ok = QDir(prefix).mkpath(QStringLiteral("drive_c/windows"));
    return QDir::toNativeSeparators(QDir(prefix).filePath(QStringLiteral("drive_c/windows")));
}
