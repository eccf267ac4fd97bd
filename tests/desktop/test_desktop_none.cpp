// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop layer's fallback, for a desktop with nothing of its own: Qt's choice of platform,
// no frame known before a window shows, every window in the taskbar, Qt's reading of the
// resolution, never Game Mode. Built and run wherever the program uses another desktop's files, so
// that it keeps working for the desktops that need it.
#include "DisplayPlatform.h"
#include "FrameExtents.h"
#include "GameMode.h"
#include "ScreenResolution.h"
#include "TaskbarEntry.h"

#include <cmath>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

class TestDesktopNone : public QObject {
    Q_OBJECT
private slots:
    void platformChoiceStaysQts_data() {
        QTest::addColumn<QByteArray>("userPlatform");
        QTest::addColumn<QByteArray>("display");
        QTest::newRow("an X server reachable") << QByteArray() << QByteArray(":0");
        QTest::newRow("no X server") << QByteArray() << QByteArray();
        QTest::newRow("the user's choice") << QByteArray("wayland") << QByteArray(":0");
    }
    void platformChoiceStaysQts() {
        QFETCH(QByteArray, userPlatform);
        QFETCH(QByteArray, display);
        QCOMPARE(desktop::platformToRequest(userPlatform, display), QByteArray());
    }

    // Placed at once, by its client area, and only once.
    void placedOnceWithoutAFrame() {
        QWidget window;
        window.resize(200, 100);
        int calls = 0;
        QMargins given(1, 2, 3, 4);
        desktop::withFrameMargins(window, [&](const QMargins& frame) {
            ++calls;
            given = frame;
        });
        QCOMPARE(calls, 1);
        QCOMPARE(given, QMargins());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
    }

    // The window stays an ordinary top-level window, with its own taskbar entry.
    void keptInTheTaskbar() {
        QWidget window;
        const Qt::WindowFlags flags = window.windowFlags();
        desktop::keepOutOfTaskbar(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowFlags(), flags);
        QCOMPARE(window.windowType(), Qt::Window);
        QVERIFY(window.parentWidget() == nullptr);
    }

    // Not even where gamescope's variable says so: nothing scaled, no gamepad, no keyboard.
    void neverInGameMode() {
        qputenv("GAMESCOPE_WAYLAND_DISPLAY", "gamescope-0");
        qunsetenv("QT_SCALE_FACTOR");
        QVERIFY(!desktop::inGameMode());
        desktop::scaleForGameMode(QSize(430, 437));
        QVERIFY(!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"));
        QVERIFY(desktop::Gamepad::start(this) == nullptr);
        desktop::openScreenKeyboard(QRect(0, 0, 100, 20));
        desktop::closeScreenKeyboard();
        qunsetenv("GAMESCOPE_WAYLAND_DISPLAY");
    }

    void resolutionAsQtReadsIt() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        QCOMPARE(desktop::screenLogicalDpiX(),
                 int(std::lround(screen->logicalDotsPerInchX() * screen->devicePixelRatio())));
    }
};

QTEST_MAIN(TestDesktopNone)
#include "test_desktop_none.moc"
