// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtTest>

// The files a test's home directory is made of.

// `bytes` as the file at `path`, its folders made first.
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A Wine prefix at `root`, as the search knows one: its Windows directory and its registry.
inline void makePrefix(const QString& root) {
    writeFile(root + "/system.reg", "WINE REGISTRY Version 2\n");
    writeFile(root + "/drive_c/windows/win.ini", "[fonts]\r\n");
}
