// SPDX-License-Identifier: GPL-3.0-or-later
#include "Look.h"
#include "ScreenResolution.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QTest>

using namespace platform;

class LookTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyLook(*qApp); }

    void designFontWithItsTextHeight();
    void explicitStyleWithButtonFace();
    void qtOwnTextsAreFrench_data();
    void qtOwnTextsAreFrench();
    void screenResolutionAsTheDesktopIsSet();
    void screenResolutionCanBeReplaced();
};

void LookTest::designFontWithItsTextHeight() {
    const QFont font = QApplication::font();
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(font.pixelSize(), 11);
    QCOMPARE(QFontMetrics(font).height(), 13);
}

void LookTest::explicitStyleWithButtonFace() {
    QCOMPARE(QApplication::style()->name(), QStringLiteral("windows"));
    const QPalette palette = QApplication::palette();
    QCOMPARE(palette.color(QPalette::Window), QColor(212, 208, 200));
    QCOMPARE(palette.color(QPalette::Button), palette.color(QPalette::Window));
}

void LookTest::qtOwnTextsAreFrench_data() {
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");
    QTest::newRow("text field menu: copy") << "QLineEdit"
                                           << "&Copy"
                                           << "Cop&ier";
    QTest::newRow("text field menu: select all") << "QLineEdit"
                                                 << "Select All"
                                                 << "Tout sélectionner";
}

void LookTest::qtOwnTextsAreFrench() {
    QFETCH(QString, context);
    QFETCH(QString, english);
    QFETCH(QString, french);
    QCOMPARE(
        QCoreApplication::translate(context.toLatin1().constData(), english.toLatin1().constData()),
        french);
}

void LookTest::screenResolutionAsTheDesktopIsSet() {
    // Run once as the desktop comes, and once with the fonts set to 120 pixels per inch.
    bool set = false;
    const int fontDpi = qEnvironmentVariableIntValue("QT_FONT_DPI", &set);
    const int expected = set ? fontDpi : 96;
    QCOMPARE(screenLogicalDpiX(), expected);
}

void LookTest::screenResolutionCanBeReplaced() {
    const int real = screenLogicalDpiX();
    overrideScreenLogicalDpiX(144);
    QCOMPARE(screenLogicalDpiX(), 144);
    overrideScreenLogicalDpiX(std::nullopt);
    QCOMPARE(screenLogicalDpiX(), real);
}

QTEST_MAIN(LookTest)
#include "test_look.moc"
