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

    // The main window, drawn at the scale, fits the screen and fills it along one side: its
    // height, or its width on a screen narrower than the window (the Deck's panel upright).
    void scale_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("filled");
        QTest::newRow("Steam Deck") << QSize(1280, 800) << "height";
        QTest::newRow("TV") << QSize(1920, 1080) << "height";
        QTest::newRow("4:3 screen") << QSize(1024, 768) << "height";
        QTest::newRow("the Deck's panel upright") << QSize(800, 1280) << "width";
        QTest::newRow("a shade narrower than the window") << QSize(860, 900) << "width";
    }
    void scale() {
        QFETCH(QSize, screen);
        QFETCH(QString, filled);
        const QSize design(430, 437);
        const qreal scale = desktop::gameModeScale(screen, design);
        const QSize drawn(qRound(design.width() * scale), qRound(design.height() * scale));
        QVERIFY2(drawn.width() <= screen.width() && drawn.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(drawn.width()).arg(drawn.height())));
        if (filled == QLatin1String("height"))
            QCOMPARE(drawn.height(), screen.height());
        else
            QCOMPARE(drawn.width(), screen.width());
    }

    void noScreenAsDesigned() { QCOMPARE(desktop::gameModeScale(QSize(), QSize(430, 437)), 1.0); }
};

QTEST_APPLESS_MAIN(TestGameModeSession)
#include "test_game_mode_session.moc"
