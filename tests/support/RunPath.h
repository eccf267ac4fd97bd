// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The run path of an ELF file, as readelf shows it ("" for none), or a reason when it cannot be
// read.
struct RunPath {
    bool read = false;
    QStringList entries;
    QString text;
};

inline RunPath runPathOf(const QString& file) {
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {"-d", "-W", file});
    RunPath path;
    if (!readelf.waitForFinished(30000) || readelf.exitCode() != 0) {
        path.text = "readelf " + file + ": " + readelf.errorString() +
                    QString::fromLocal8Bit(readelf.readAllStandardError());
        return path;
    }
    path.read = true;
    static const QRegularExpression line(
        QStringLiteral(R"(\((?:RUNPATH|RPATH)\)\s+Library r(?:un)?path: \[(.*)\])"));
    const auto match = line.match(QString::fromLocal8Bit(readelf.readAllStandardOutput()));
    if (match.hasMatch()) {
        path.text = match.captured(1);
        path.entries = path.text.split(QLatin1Char(':')); // empty entries kept
    }
    return path;
}
