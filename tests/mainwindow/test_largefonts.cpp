// SPDX-License-Identifier: GPL-3.0-or-later
// The large-fonts check of start-up: the warning at exactly 120 pixels per inch, and what each
// answer does to the program. Each case is a whole start-up in its own process.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTest>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

const QString kWarning =
    QStringLiteral("box 1 1 Avertissement: Vous utilisez actuellement le mode Grandes Polices de "
                   "Windows. Le logiciel "
                   "est optimisé pour fonctionner en Petites Polices et apparaîtra fortement "
                   "disproportionné si vous le lancez avec le mode Grandes Polices. Voulez-vous "
                   "continuer malgré tout ?");

// A failure of the warning itself, shown by the default handling with the program's title.
const QString kFailureShown = QStringLiteral("box 2 0 Velandor - Version " VELANDOR_PRODUCT_VERSION
                                             ": L'écran ne répond pas.");

// Runs the program's start-up in a process of its own; what it reports, one line each.
QStringList probeStartUp(const QString& dpi, const QString& answer) {
    QProcess probe;
    probe.start(QDir(QCoreApplication::applicationDirPath()).filePath(STARTUP_PROBE),
                {dpi, answer});
    if (!probe.waitForFinished(60000))
        return {QStringLiteral("the start-up did not end")};
    // A Windows console program ends its lines with CR LF.
    QStringList lines = QString::fromUtf8(probe.readAllStandardOutput())
                            .remove(QLatin1Char('\r'))
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        lines << QStringLiteral("exit %1").arg(probe.exitCode());
    return lines;
}

#ifdef Q_OS_WIN
// The desktop's resolution as Wine keeps it, read again by each new process (Windows itself
// applies a change only at the next sign-in); 0 when unset.
DWORD desktopResolution() {
    DWORD value = 0;
    DWORD size = sizeof value;
    RegGetValueW(HKEY_CURRENT_CONFIG, L"Software\\Fonts", L"LogPixels", RRF_RT_REG_DWORD, nullptr,
                 &value, &size);
    return value;
}
bool setDesktopResolution(DWORD dpi) {
    return RegSetKeyValueW(HKEY_CURRENT_CONFIG, L"Software\\Fonts", L"LogPixels", REG_DWORD, &dpi,
                           sizeof dpi) == ERROR_SUCCESS;
}
#endif

} // namespace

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

#ifdef Q_OS_WIN
    // The check reads the screen itself: a desktop set to 120 pixels per inch warns.
    void desktopAt120Warns_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("warned");
        QTest::newRow("120") << 120 << true;
        QTest::newRow("96") << 96 << false;
    }
    void desktopAt120Warns() {
        QFETCH(int, dpi);
        QFETCH(bool, warned);
        const DWORD before = desktopResolution();
        QVERIFY(setDesktopResolution(DWORD(dpi)));
        const QStringList lines = probeStartUp(QStringLiteral("screen"), QStringLiteral("6"));
        QVERIFY(before == 0 ? RegDeleteKeyValueW(HKEY_CURRENT_CONFIG, L"Software\\Fonts",
                                                 L"LogPixels") == ERROR_SUCCESS
                            : setDesktopResolution(before));
        QStringList expected;
        if (warned)
            expected << kWarning;
        expected << QStringLiteral("windows 3") << QStringLiteral("closing")
                 << QStringLiteral("ended");
        QCOMPARE(lines, expected);
    }
#endif
};

QTEST_GUILESS_MAIN(TestLargeFonts)
#include "test_largefonts.moc"
