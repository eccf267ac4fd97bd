// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's resolution as the large-fonts check reads it, and the stand-in the tests use.
#include "DisplayPlatform.h"
#include "ScreenResolution.h"

#include <QApplication>
#include <QTest>

class TestScreenResolution : public QObject {
    Q_OBJECT
private slots:
    void asTheDesktopIsSet() {
        // Run once as the desktop comes, and once with the fonts set to 120 pixels per inch.
        bool set = false;
        const int fontDpi = qEnvironmentVariableIntValue("QT_FONT_DPI", &set);
        const int expected = set ? fontDpi : 96;
        QCOMPARE(desktop::screenLogicalDpiX(), expected);
    }

    void canBeReplaced() {
        const int real = desktop::screenLogicalDpiX();
        desktop::overrideScreenLogicalDpiX(144);
        QCOMPARE(desktop::screenLogicalDpiX(), 144);
        desktop::overrideScreenLogicalDpiX(std::nullopt);
        QCOMPARE(desktop::screenLogicalDpiX(), real);
    }
};

// The platform the program itself chooses, before the application exists.
int main(int argc, char** argv) {
    desktop::choosePlatform();
    QApplication application(argc, argv);
    TestScreenResolution test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_screen_resolution.moc"
