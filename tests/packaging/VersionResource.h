// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QByteArray>
#include <QMap>
#include <QString>

// The version record as a compiled resource file (.res) carries it.
struct VersionRecord {
    quint16 language = 0; // of the resource
    quint32 fileVersionHigh = 0, fileVersionLow = 0;
    quint32 productVersionHigh = 0, productVersionLow = 0;
    QMap<QString, QString> strings; // "040C04B0/Comments" -> text
    QList<quint16> translation;     // language, code page, ...
};

// Finds the version resource in a .res file and reads it; nothing when there is none or it is
// malformed.
std::optional<VersionRecord> readVersionRecord(const QByteArray& res);
