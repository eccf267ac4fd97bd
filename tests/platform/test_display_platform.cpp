// SPDX-License-Identifier: GPL-3.0-or-later
// The platform plugin chosen before the application object exists, unless the user chose one: on
// Linux X11 wherever an X server is reachable, on Windows Qt's own plugin with the font engine that
// can draw the design's bitmap face.
#include "DisplayPlatform.h"

#include <QTest>

class TestDisplayPlatform : public QObject {
    Q_OBJECT

    static void setOrUnset(const char* name, const QByteArray& value, bool set) {
        if (set)
            qputenv(name, value);
        else
            qunsetenv(name);
    }

private slots:
    void choice_data() {
        QTest::addColumn<bool>("displaySet");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<bool>("userChose");
        QTest::addColumn<QByteArray>("userPlatform");
        QTest::addColumn<QByteArray>("used");
#ifdef Q_OS_WIN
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
#else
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
            << true << QByteArray(":0") << true << QByteArray("offscreen")
            << QByteArray("offscreen");
        QTest::newRow("no X server: Qt chooses")
            << false << QByteArray() << false << QByteArray() << QByteArray();
        QTest::newRow("empty DISPLAY: Qt chooses")
            << true << QByteArray() << false << QByteArray() << QByteArray();
        QTest::newRow("no X server, user's choice kept")
            << false << QByteArray() << true << QByteArray("wayland") << QByteArray("wayland");
#endif
    }
    void choice() {
        QFETCH(bool, displaySet);
        QFETCH(QByteArray, display);
        QFETCH(bool, userChose);
        QFETCH(QByteArray, userPlatform);
        QFETCH(QByteArray, used);
        setOrUnset("DISPLAY", display, displaySet);
        setOrUnset("QT_QPA_PLATFORM", userPlatform, userChose);

        platform::choosePlatform();
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), used);
        QCOMPARE(qgetenv("DISPLAY"), display);
    }
};

QTEST_APPLESS_MAIN(TestDisplayPlatform)
#include "test_display_platform.moc"
