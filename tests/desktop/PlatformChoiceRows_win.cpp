// SPDX-License-Identifier: GPL-3.0-or-later
// On Windows: Qt's own plugin with the font engine that can draw the design's bitmap face.
#include "PlatformChoiceRows.h"

#include <QTest>

void addPlatformChoiceRows() {
    const QByteArray windows("windows:fontengine=freetype");
    QTest::newRow("no choice: FreeType engine")
        << false << QByteArray() << false << QByteArray() << windows;
    QTest::newRow("empty choice counts as none")
        << false << QByteArray() << true << QByteArray() << windows;
    QTest::newRow("a DISPLAY changes nothing")
        << true << QByteArray(":0") << false << QByteArray() << windows;
    QTest::newRow("user's choice is kept")
        << false << QByteArray() << true << QByteArray("windows:darkmode=1")
        << QByteArray("windows:darkmode=1");
    QTest::newRow("user's minimal choice is kept")
        << false << QByteArray() << true << QByteArray("minimal") << QByteArray("minimal");
}
