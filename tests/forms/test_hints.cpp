// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form.h"
#include "Hints.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

using namespace forms;

namespace {
// The design's figures, not the layer's constants: a hint shows after the pointer has rested
// 500 ms, and stays 2500 ms.
constexpr int kPauseMs = 500;
constexpr int kShownMs = 2500;
} // namespace

// A panel with a hint of its own holds a button without one; two buttons beside it have theirs.
class HintWindow : public TForm {
public:
    HintWindow() {
        resize(300, 200);
        panel = new QWidget(this);
        panel->setGeometry(0, 0, 300, 60);
        panel->setToolTip(QStringLiteral("Le panneau"));
        withoutHint = new QPushButton(QStringLiteral("Sans"), panel);
        withoutHint->setGeometry(8, 8, 97, 25);
        first = new QPushButton(QStringLiteral("Aide"), this);
        first->setGeometry(8, 100, 97, 25);
        first->setToolTip(QStringLiteral("Affiche l'aide sur ce programme."));
        second = new QPushButton(QStringLiteral("Quitter"), this);
        second->setGeometry(108, 100, 97, 25);
        second->setToolTip(QStringLiteral("Ferme la fenêtre du programme."));
        setBorderStyle(BorderStyle::SingleFixed);
    }
    QWidget* panel;
    QPushButton* withoutHint;
    QPushButton* first;
    QPushButton* second;
};

class TestHints : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installHints(*qApp); }
    void init();
    void cleanup();

    void hintAppearsAfterThePauseAndGoesAfterTheDisplayTime();
    void movingStraightToAnotherControlShowsItsHintAtOnce();
    void aControlWithoutItsOwnHintShowsNone();

private:
    void pointTo(QWidget* widget);
    HintWindow* window = nullptr;
};

void TestHints::init() {
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    window = new HintWindow;
    window->Show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The pointer comes in over a bare part of the window first, as it does on a screen.
    QTest::mouseMove(window->windowHandle(), QPoint(290, 190));
}

void TestHints::cleanup() {
    delete window;
    window = nullptr;
}

void TestHints::pointTo(QWidget* widget) {
    QTest::mouseMove(window->windowHandle(), widget->mapTo(window, widget->rect().center()));
}

void TestHints::hintAppearsAfterThePauseAndGoesAfterTheDisplayTime() {
    QElapsedTimer clock;
    clock.start();
    pointTo(window->first);
    QVERIFY(!QToolTip::isVisible());
    QTRY_VERIFY(QToolTip::isVisible());
    const qint64 pause = clock.elapsed();
    QVERIFY2(pause >= kPauseMs - 50, qPrintable(QString::number(pause)));
    QCOMPARE(QToolTip::text(), window->first->toolTip());

    clock.restart();
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), kShownMs + 2000);
    QVERIFY2(clock.elapsed() >= kShownMs - 200, qPrintable(QString::number(clock.elapsed())));
}

void TestHints::movingStraightToAnotherControlShowsItsHintAtOnce() {
    pointTo(window->first);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), window->first->toolTip());

    // The first hint is still up when the pointer moves: what matters is what comes next.
    QElapsedTimer clock;
    clock.start();
    pointTo(window->second);
    // At once: before the pause after which a first hint shows, with room for a busy machine.
    QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), window->second->toolTip(), kPauseMs - 100);
    // Shown for a display time of its own, not gone with the first one.
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), kShownMs + 2000);
    QVERIFY2(clock.elapsed() >= kShownMs - 200, qPrintable(QString::number(clock.elapsed())));
}

void TestHints::aControlWithoutItsOwnHintShowsNone() {
    // Qt's own tool tip request would show the panel's hint over the button inside it.
    QHelpEvent request(QEvent::ToolTip, QPoint(5, 5),
                       window->withoutHint->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(window->withoutHint, &request);
    QVERIFY(!QToolTip::isVisible());

    // Even while a hint is up, moving onto the button inside the panel shows none, and none is
    // on its way.
    pointTo(window->first);
    QTRY_VERIFY(QToolTip::isVisible());
    pointTo(window->withoutHint);
    QTRY_VERIFY(!QToolTip::isVisible());
    const auto* pause = qApp->findChild<QTimer*>(QStringLiteral("hintPause"));
    QVERIFY(pause != nullptr);
    QVERIFY(!pause->isActive());
}

QTEST_MAIN(TestHints)
#include "test_hints.moc"
