// SPDX-License-Identifier: GPL-3.0-or-later
// The large-fonts check of start-up: the warning at exactly 120 pixels per inch, and what each
// answer does to the program. Each case is a whole start-up in its own process.
#include <QProcess>
#include <QTest>

class TestLargeFonts : public QObject {
    Q_OBJECT

private slots:
    void check_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<bool>("runs");
        // The answer is queued in every case: where no box may appear it must stay unused.
        QTest::newRow("96: no warning") << 96 << 7 << false << true;
        QTest::newRow("144: no warning") << 144 << 7 << false << true;
        QTest::newRow("unreadable: no warning") << 0 << 7 << false << true;
        QTest::newRow("120, Oui: goes on") << 120 << 6 << true << true;
        QTest::newRow("120, Non or Escape: ends") << 120 << 7 << true << false;
        QTest::newRow("120, close box: goes on") << 120 << 2 << true << true;
    }
    void check() {
        QFETCH(int, dpi);
        QFETCH(int, answer);
        QFETCH(bool, warned);
        QFETCH(bool, runs);

        QProcess probe;
        probe.start(QStringLiteral(STARTUP_PROBE), {QString::number(dpi), QString::number(answer)});
        QVERIFY2(probe.waitForFinished(60000), "the start-up did not end");
        const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput())
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);

        const QString warning = QStringLiteral(
            "box 1 1 Vous utilisez actuellement le mode Grandes Polices de Windows. Le logiciel "
            "est optimisé pour fonctionner en Petites Polices et apparaîtra fortement "
            "disproportionné si vous le lancez avec le mode Grandes Polices. Voulez-vous "
            "continuer malgré tout ?");
        QStringList expected;
        if (warned)
            expected << warning;
        // The rest of start-up runs whatever the answer: the end request is only posted.
        expected << QStringLiteral("windows 3");
        if (runs)
            expected << QStringLiteral("closing");
        expected << QStringLiteral("ended");
        QCOMPARE(lines, expected);
        QCOMPARE(probe.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestLargeFonts)
#include "test_largefonts.moc"
