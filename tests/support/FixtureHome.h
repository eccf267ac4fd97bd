// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

// A fixture home directory, copied into `home` (a temporary directory): the game managers' files
// name absolute paths, so "@HOME@" in them becomes `home`. Returns false when a file cannot be
// copied.
inline bool copyFixtureHome(const QString& fixture, const QString& home) {
    QDirIterator files(fixture, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = home + QLatin1Char('/') + QDir(fixture).relativeFilePath(source);
        QFile in(source);
        QFile out(target);
        if (!QDir().mkpath(QFileInfo(target).path()) || !in.open(QIODevice::ReadOnly) ||
            !out.open(QIODevice::WriteOnly))
            return false;
        QByteArray bytes = in.readAll();
        bytes.replace("@HOME@", QFile::encodeName(home));
        if (out.write(bytes) != bytes.size())
            return false;
    }
    return true;
}
