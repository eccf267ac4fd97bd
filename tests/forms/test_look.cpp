// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayPlatform.h"
#include "Look.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QTest>

using namespace forms;

class TestLook : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyLook(); }

    void designFontWithItsTextHeight();
    void fontPerScale_data();
    void fontPerScale();
    void explicitStyleWithButtonFace();
};

// The program's font is the one for its screen's scale: the design's bitmap face at 100 %, with
// its text height of 13 pixels, the outline face at any other scale; both at the design's size.
void TestLook::designFontWithItsTextHeight() {
    const QFont font = QApplication::font();
    const bool unscaled = QGuiApplication::primaryScreen()->devicePixelRatio() == 1.0;
    QCOMPARE(QFontInfo(font).family(),
             unscaled ? QStringLiteral("MS Sans Serif") : QStringLiteral("Tahoma"));
    QCOMPARE(font.pixelSize(), 11);
    if (unscaled)
        QCOMPARE(QFontMetrics(font).height(), 13);
}

void TestLook::fontPerScale_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QString>("family");
    QTest::newRow("100 %: the design's face") << 1.0 << "MS Sans Serif";
    QTest::newRow("125 %: an outline face") << 1.25 << "Tahoma";
    QTest::newRow("150 %: an outline face") << 1.5 << "Tahoma";
    QTest::newRow("300 %: an outline face") << 3.0 << "Tahoma";
}

void TestLook::fontPerScale() {
    QFETCH(qreal, ratio);
    QFETCH(QString, family);
    const QFont font = fontForScale(ratio);
    QCOMPARE(QFontInfo(font).family(), family);
    QCOMPARE(font.pixelSize(), 11);
    if (ratio == 1.0) {
        QCOMPARE(QFontMetrics(font).height(), 13);
        return;
    }
    // As wide as the design's face over a sentence of the program's kind.
    const QString text = QStringLiteral("Répertoire où créer le fichier : Nom du fichier à créer");
    const qreal designWidth = QFontMetricsF(fontForScale(1.0)).horizontalAdvance(text);
    QVERIFY(qAbs(QFontMetricsF(font).horizontalAdvance(text) - designWidth) <= 0.03 * designWidth);
}

void TestLook::explicitStyleWithButtonFace() {
    QCOMPARE(QApplication::style()->name(), QStringLiteral("windows"));
    const QPalette palette = QApplication::palette();
    QCOMPARE(palette.color(QPalette::Window), QColor(212, 208, 200));
    QCOMPARE(palette.color(QPalette::Button), palette.color(QPalette::Window));
}

// The platform the program itself chooses, before the application exists.
int main(int argc, char** argv) {
    desktop::choosePlatform();
    QApplication application(argc, argv);
    TestLook test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_look.moc"
