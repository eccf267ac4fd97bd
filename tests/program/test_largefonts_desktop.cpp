// SPDX-License-Identifier: GPL-3.0-or-later
// On Windows the large-fonts check reads the screen itself: a desktop set to 120 pixels per inch
// warns. (Wine keeps the desktop's resolution in its registry and each new process reads it.)
#include "StartupProbe.h"

#include <QTest>
#include <windows.h>

namespace {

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

} // namespace

class TestLargeFontsDesktop : public QObject {
    Q_OBJECT

private slots:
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
};

QTEST_GUILESS_MAIN(TestLargeFontsDesktop)
#include "test_largefonts_desktop.moc"
