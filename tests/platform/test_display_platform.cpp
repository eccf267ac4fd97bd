// SPDX-License-Identifier: GPL-3.0-or-later
// The platform plugin chosen before the application object exists: X11 wherever an X server is
// reachable, unless the user chose a platform.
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
    }
    void choice() {
        QFETCH(bool, displaySet);
        QFETCH(QByteArray, display);
        QFETCH(bool, userChose);
        QFETCH(QByteArray, userPlatform);
        QFETCH(QByteArray, used);
        setOrUnset("DISPLAY", display, displaySet);
        setOrUnset("QT_QPA_PLATFORM", userPlatform, userChose);

        platform::preferX11WhereReachable();
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), used);
        QCOMPARE(qgetenv("DISPLAY"), display);
    }
};

QTEST_APPLESS_MAIN(TestDisplayPlatform)
#include "test_display_platform.moc"
