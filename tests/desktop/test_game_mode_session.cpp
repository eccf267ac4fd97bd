// SPDX-License-Identifier: GPL-3.0-or-later
// What says that the program runs in Game Mode, and the scale it is drawn at there.
#include "GameMode.h"

#include <QTest>

class TestGameModeSession : public QObject {
    Q_OBJECT

private slots:
    void session_data() {
        QTest::addColumn<QByteArray>("gamescopeDisplay");
        QTest::addColumn<QByteArray>("currentDesktop");
        QTest::addColumn<bool>("gameMode");
        QTest::newRow("a program gamescope runs")
            << QByteArray("gamescope-0") << QByteArray() << true;
        QTest::newRow("the session's desktop name")
            << QByteArray() << QByteArray("gamescope") << true;
        QTest::newRow("in a list of desktops")
            << QByteArray() << QByteArray("KDE:gamescope") << true;
        QTest::newRow("Desktop Mode on the Deck") << QByteArray() << QByteArray("KDE") << false;
        QTest::newRow("a desktop without either") << QByteArray() << QByteArray() << false;
        QTest::newRow("a name that only contains it")
            << QByteArray() << QByteArray("notgamescope") << false;
    }
    void session() {
        QFETCH(QByteArray, gamescopeDisplay);
        QFETCH(QByteArray, currentDesktop);
        QFETCH(bool, gameMode);
        QCOMPARE(desktop::isGameModeSession(gamescopeDisplay, currentDesktop), gameMode);
    }

    void scale_data() {
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<double>("scale");
        QTest::newRow("Steam Deck") << 800 << 800.0 / 437.0;
        QTest::newRow("TV") << 1080 << 1080.0 / 437.0;
        QTest::newRow("no screen: as designed") << 0 << 1.0;
    }
    void scale() {
        QFETCH(int, screenHeight);
        QFETCH(double, scale);
        QCOMPARE(desktop::gameModeScale(screenHeight, 437), scale);
    }
};

QTEST_APPLESS_MAIN(TestGameModeSession)
#include "test_game_mode_session.moc"
