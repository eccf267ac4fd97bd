// SPDX-License-Identifier: GPL-3.0-or-later
// On Linux: X11 wherever an X server is reachable, also on a Wayland desktop (Xwayland).
#include "PlatformChoiceRows.h"

#include <QTest>

void addPlatformChoiceRows() {
    QTest::newRow("Wayland desktop with Xwayland: X11")
        << true << QByteArray(":0") << false << QByteArray() << QByteArray("xcb");
    QTest::newRow("empty choice counts as none")
        << true << QByteArray(":1") << true << QByteArray() << QByteArray("xcb");
    QTest::newRow("user's Wayland choice is kept")
        << true << QByteArray(":0") << true << QByteArray("wayland") << QByteArray("wayland");
    QTest::newRow("user's list of platforms is kept")
        << true << QByteArray(":0") << true << QByteArray("wayland;xcb")
        << QByteArray("wayland;xcb");
    QTest::newRow("user's offscreen choice is kept")
        << true << QByteArray(":0") << true << QByteArray("offscreen") << QByteArray("offscreen");
    QTest::newRow("no X server: Qt chooses")
        << false << QByteArray() << false << QByteArray() << QByteArray();
    QTest::newRow("empty DISPLAY: Qt chooses")
        << true << QByteArray() << false << QByteArray() << QByteArray();
    QTest::newRow("no X server, user's choice kept")
        << false << QByteArray() << true << QByteArray("wayland") << QByteArray("wayland");
}
