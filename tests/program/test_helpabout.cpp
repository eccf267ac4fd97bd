// SPDX-License-Identifier: GPL-3.0-or-later
// The help and About windows' behaviour: their way back to the main window, and what the keyboard
// and the close box do there (their design: test_helpabout_design). Runs on the windows the
// program's start-up creates.
#include "DesktopProbe.h"
#include "Settle.h"
#include "StartedProgram.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

void click(QWidget* window, const QString& buttonName) {
    QTest::mouseClick(controlOf<QPushButton>(window, buttonName), Qt::LeftButton);
}

} // namespace

class TestHelpAbout : public QObject {
    Q_OBJECT

private slots:
    void init();

    void buttonHidesItsWindowAndBringsMainForward_data();
    void buttonHidesItsWindowAndBringsMainForward();
    void openingTwiceKeepsOneWindow();
    void helpAndAboutShowTogetherBesideAWorkingMainWindow();
    void closeBoxOnlyHides_data();
    void closeBoxOnlyHides();
    void buttonIsTheOnlyFocusAndHasIt_data();
    void buttonIsTheOnlyFocusAndHasIt();
    void keys_data();
    void keys();
};

// Each case starts from the program's steady state: only the main window, in front.
void TestHelpAbout::init() {
    FormAide->Hide();
    FormAbout->Hide();
    FormPrincipal->showNormal();
    // A window manager restores a minimised window in its own time, and may refuse to activate one
    // that is not mapped yet.
    QVERIFY(QTest::qWaitForWindowExposed(FormPrincipal));
    // Asked again if need be: this only sets the scene, the tests below check activation itself.
    const auto mainIsActive = [] {
        return QApplication::activeWindow() == FormPrincipal;
    };
    for (int attempt = 0; attempt < 5 && !mainIsActive(); ++attempt) {
        FormPrincipal->Show();
        if (QTest::qWaitFor(mainIsActive, 1000))
            break;
    }
    QCOMPARE(QApplication::activeWindow(), FormPrincipal);
}

void TestHelpAbout::buttonHidesItsWindowAndBringsMainForward_data() {
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::newRow("Aide, then Fermer") << "BtnAide"
                                       << "help"
                                       << "BtnFermer";
    QTest::newRow("A propos, then OK") << "BtnAbout"
                                       << "About"
                                       << "BtnOK";
}

void TestHelpAbout::buttonHidesItsWindowAndBringsMainForward() {
    QFETCH(QString, opener);
    QFETCH(QString, window);
    QFETCH(QString, button);
    forms::TForm* form = windowNamed(window);
    click(FormPrincipal, opener);
    QVERIFY(form->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), form);

    click(form, button);
    QVERIFY(!form->isVisible());
    QVERIFY(FormPrincipal->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), FormPrincipal);
}

void TestHelpAbout::openingTwiceKeepsOneWindow() {
    click(FormPrincipal, "BtnAide");
    click(FormPrincipal, "BtnAide");
    QTRY_COMPARE(QApplication::activeWindow(), FormAide);
    int helpWindows = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        helpWindows += qobject_cast<TFormAide*>(window) != nullptr ? 1 : 0;
    QCOMPARE(helpWindows, 1);
    QVERIFY(FormAide->isVisible());
}

void TestHelpAbout::helpAndAboutShowTogetherBesideAWorkingMainWindow() {
    click(FormPrincipal, "BtnAide");
    // As a user clicks: the second click once the first window is up. Qt asks for a window's
    // activation only once the window manager has mapped it, so two windows shown in the same
    // instant are activated in the order they happen to be mapped.
    QTRY_COMPARE(QApplication::activeWindow(), FormAide);
    click(FormPrincipal, "BtnAbout");
    QVERIFY(FormAide->isVisible());
    QVERIFY(FormAbout->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), FormAbout);

    // The main window still takes clicks, and its timer still applies the rules.
    QTest::mouseClick(controlOf<QRadioButton>(FormPrincipal, "RBtn32bit"), Qt::LeftButton, {},
                      QPoint(5, 5));
    QTRY_VERIFY(controlOf<QRadioButton>(FormPrincipal, "RBDrv1")->text().contains("DirectDraw"));
    QTest::mouseClick(controlOf<QRadioButton>(FormPrincipal, "RBtn16bit"), Qt::LeftButton, {},
                      QPoint(5, 5));
    QTRY_VERIFY(!controlOf<QRadioButton>(FormPrincipal, "RBDrv1")->text().contains("DirectDraw"));
    QVERIFY(FormAide->isVisible());
    QVERIFY(FormAbout->isVisible());
}

void TestHelpAbout::closeBoxOnlyHides_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("help") << "help";
    QTest::newRow("About") << "About";
}

void TestHelpAbout::closeBoxOnlyHides() {
    QFETCH(QString, window);
    QPointer<forms::TForm> form = windowNamed(window);
    FormPrincipal->showMinimized();
    QTRY_VERIFY(FormPrincipal->isMinimized());
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form));

    QVERIFY(form->close()); // what the close box and Alt+F4 do
    QVERIFY(!form.isNull());
    QVERIFY(!form->isVisible());
    QVERIFY(probe::windowManagerCaughtUp());
    QVERIFY(settled());
    QVERIFY2(FormPrincipal->isMinimized(), "the close box brought the main window back");
    QVERIFY(FormPrincipal->isVisible());

    // It opens again, as often as the user likes.
    click(FormPrincipal, window == "help" ? "BtnAide" : "BtnAbout");
    QVERIFY(form->isVisible());
}

void TestHelpAbout::buttonIsTheOnlyFocusAndHasIt_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::newRow("help") << "help"
                          << "BtnFermer";
    QTest::newRow("About") << "About"
                           << "BtnOK";
}

void TestHelpAbout::buttonIsTheOnlyFocusAndHasIt() {
    QFETCH(QString, window);
    QFETCH(QString, button);
    forms::TForm* form = windowNamed(window);
    QStringList focusable;
    for (QWidget* child : form->findChildren<QWidget*>())
        if (child->focusPolicy() != Qt::NoFocus)
            focusable.append(child->objectName());
    QCOMPARE(focusable, QStringList{button});

    form->Show();
    QTRY_COMPARE(QApplication::activeWindow(), form);
    QTRY_COMPARE(QApplication::focusWidget(), controlOf(form, button));
}

void TestHelpAbout::keys_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("presses");
    const struct {
        const char* window;
        const char* button;
    } windows[] = {{"help", "BtnFermer"}, {"About", "BtnOK"}};
    for (const auto& w : windows) {
        const QString name = w.window;
        QTest::newRow(qPrintable(name + ": Enter"))
            << name << w.button << int(Qt::Key_Return) << true;
        QTest::newRow(qPrintable(name + ": keypad Enter"))
            << name << w.button << int(Qt::Key_Enter) << true;
        QTest::newRow(qPrintable(name + ": Space"))
            << name << w.button << int(Qt::Key_Space) << true;
        QTest::newRow(qPrintable(name + ": Escape does nothing"))
            << name << w.button << int(Qt::Key_Escape) << false;
    }
}

void TestHelpAbout::keys() {
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(bool, presses);
    forms::TForm* form = windowNamed(window);
    form->Show();
    QTRY_COMPARE(QApplication::focusWidget(), controlOf(form, button));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    if (presses) {
        QTRY_VERIFY(!form->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), FormPrincipal);
    } else {
        QVERIFY(probe::windowManagerCaughtUp());
        QVERIFY(settled());
        QVERIFY(form->isVisible());
        QCOMPARE(QApplication::activeWindow(), form);
    }
}

VELANDOR_TEST_MAIN(TestHelpAbout)

#include "test_helpabout.moc"
