// SPDX-License-Identifier: GPL-3.0-or-later
// The large-fonts check of start-up: the warning at exactly 120 pixels per inch, and what each
// answer does to the program. Each case is a whole start-up in its own process.
#include "StartupProbe.h"

#include <QTest>

class TestLargeFonts : public QObject {
    Q_OBJECT

private slots:
    void check_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("runs");
        // The answer is queued in every case: where no box may appear it must stay unused.
        QTest::newRow("96: no warning") << 96 << "7" << QString() << true;
        QTest::newRow("144: no warning") << 144 << "7" << QString() << true;
        QTest::newRow("unreadable: no warning") << 0 << "7" << QString() << true;
        QTest::newRow("120, Oui: goes on") << 120 << "6" << kWarning << true;
        QTest::newRow("120, Non or Escape: ends") << 120 << "7" << kWarning << false;
        QTest::newRow("120, close box: goes on") << 120 << "2" << kWarning << true;
        // A failure in the window's creation event is shown, and the program goes on.
        QTest::newRow("120, the warning fails: shown, goes on")
            << 120 << "fail" << kFailureShown << true;
    }
    void check() {
        QFETCH(int, dpi);
        QFETCH(QString, answer);
        QFETCH(QString, shown);
        QFETCH(bool, runs);

        QStringList expected;
        if (!shown.isEmpty())
            expected << shown;
        // The rest of start-up runs whatever the answer: the end request is only posted.
        expected << QStringLiteral("windows 3");
        if (runs)
            expected << QStringLiteral("closing");
        expected << QStringLiteral("ended");
        QCOMPARE(probeStartUp(QString::number(dpi), answer), expected);
    }
};

QTEST_GUILESS_MAIN(TestLargeFonts)
#include "test_largefonts.moc"
