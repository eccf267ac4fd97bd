// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs the program's start-up in a process of its own (startup_probe, beside the test), on a
// screen of the given resolution with the given answer to the first box, and reads what it
// reports; shared by the large-fonts tests.
#include "MessageTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

// The large-fonts warning as the probe reports it: "box <kind> <buttons> <caption>: <text>".
inline const QString kWarning = QStringLiteral("box 1 1 Avertissement: ") + expected::kLargeFonts;

// A failure of the warning itself, shown by the default handling with the program's title.
inline const QString kFailureShown = QStringLiteral(
    "box 2 0 Velandor - Version " VELANDOR_PRODUCT_VERSION ": L'écran ne répond pas.");

// Runs the program's start-up in a process of its own; what it reports, one line each.
inline QStringList probeStartUp(const QString& dpi, const QString& answer) {
    QProcess probe;
    probe.start(QDir(QCoreApplication::applicationDirPath()).filePath(STARTUP_PROBE),
                {dpi, answer});
    if (!probe.waitForFinished(60000))
        return {QStringLiteral("the start-up did not end")};
    // A Windows console program ends its lines with CR LF.
    QStringList lines = QString::fromUtf8(probe.readAllStandardOutput())
                            .remove(QLatin1Char('\r'))
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        lines << QStringLiteral("exit %1").arg(probe.exitCode());
    return lines;
}
