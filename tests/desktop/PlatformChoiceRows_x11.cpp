// SPDX-License-Identifier: GPL-3.0-or-later
// On Linux: X11 wherever an X server is reachable, also on a Wayland desktop (Xwayland).
#include "PlatformChoiceRows.h"

#include <QTest>

void addPlatformChoiceRows() {
    QTest::newRow("Wayland desktop with Xwayland: X11")
        << true << QByteArray(":0") << false << QByteArray() << QByteArray("xcb");
    QTest::newRow("empty choice counts as none")
        << true << QByteArray(":1") << true << QByteArray() << QByteArray("xcb");
    // A session-wide QT_QPA_PLATFORM=wayland, where this build has no Wayland plugin, would stop
    // the program: the user's choice stays first, X11 behind it.
    QTest::newRow("user's Wayland choice first, X11 behind it")
        << true << QByteArray(":0") << true << QByteArray("wayland") << QByteArray("wayland;xcb");
    QTest::newRow("user's choice with options first, X11 behind it")
        << true << QByteArray(":0") << true << QByteArray("wayland-egl:foo=1")
        << QByteArray("wayland-egl:foo=1;xcb");
    QTest::newRow("user's list naming X11 is kept")
        << true << QByteArray(":0") << true << QByteArray("wayland;xcb")
        << QByteArray("wayland;xcb");
    QTest::newRow("user's X11 with options is kept")
        << true << QByteArray(":0") << true << QByteArray("XCB:nograb") << QByteArray("XCB:nograb");
    QTest::newRow("user's offscreen choice first")
        << true << QByteArray(":0") << true << QByteArray("offscreen")
        << QByteArray("offscreen;xcb");
    QTest::newRow("no X server: Qt chooses")
        << false << QByteArray() << false << QByteArray() << QByteArray();
    QTest::newRow("empty DISPLAY: Qt chooses")
        << true << QByteArray() << false << QByteArray() << QByteArray();
    QTest::newRow("no X server, user's choice kept")
        << false << QByteArray() << true << QByteArray("wayland") << QByteArray("wayland");
}
