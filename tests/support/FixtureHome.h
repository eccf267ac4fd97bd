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

// The program's user, from now on, is one whose home is a copy of `fixture` in `home`: the list of
// prefixes reads the home of the moment, with no other place of the environment's.
inline bool becomeFixtureUser(const QString& fixture, const QString& home) {
    if (!copyFixtureHome(fixture, home))
        return false;
    qputenv("HOME", QFile::encodeName(home));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "WINEPREFIX"})
        qunsetenv(name);
    return true;
}
