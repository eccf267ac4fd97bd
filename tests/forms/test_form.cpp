// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settle.h"
#include "TestWindow.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>

using forms::BorderStyle;

class TestForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstControlInTabOrderHasTheFocus();
    void keys_data();
    void keys();
    void framePerBorderStyle_data();
    void framePerBorderStyle();
    void tabIntoThePanelFocusesTheCheckedButton_data();
    void tabIntoThePanelFocusesTheCheckedButton();
    void arrowsSkipDisabledButtons();
    void showingAShownWindowActivatesIt();

private:
    void showAndActivate(QWidget& window);
    // Guarded: a window that deletes itself on closing must not be deleted again.
    QPointer<TestWindow> window;
};

void TestForm::init() {
    window = new TestWindow;
}

void TestForm::cleanup() {
    delete window;
    window = nullptr;
}

void TestForm::showAndActivate(QWidget& target) {
    if (auto* form = qobject_cast<forms::TForm*>(&target))
        form->Show();
    QVERIFY(QTest::qWaitForWindowActive(&target));
}

void TestForm::firstControlInTabOrderHasTheFocus() {
    showAndActivate(*window);
    QTRY_COMPARE(QApplication::focusWidget(), window->edit);
}

void TestForm::keys_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("validerClicks");
    QTest::addColumn<int>("quitterClicks");
    QTest::addColumn<bool>("choixBChecked");
    QTest::addColumn<QString>("editText");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("Escape in the text field presses the cancel button")
        << "edit" << int(Qt::Key_Escape) << none << 0 << 1 << false << "";
    QTest::newRow("Escape on a radio button presses the cancel button")
        << "choixA" << int(Qt::Key_Escape) << none << 0 << 1 << false << "";
    QTest::newRow("Enter in the text field presses nothing")
        << "edit" << int(Qt::Key_Return) << none << 0 << 0 << false << "";
    QTest::newRow("Enter on a focused button presses it")
        << "valider" << int(Qt::Key_Return) << none << 1 << 0 << false << "";
    QTest::newRow("keypad Enter on a focused button presses it")
        << "valider" << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1 << 0
        << false << "";
    QTest::newRow("Enter on a radio button presses nothing")
        << "choixA" << int(Qt::Key_Return) << none << 0 << 0 << false << "";
    QTest::newRow("letter on a focused button presses its button")
        << "valider" << int(Qt::Key_Q) << none << 0 << 1 << false << "";
    QTest::newRow("capital letter on a focused button presses its button")
        << "valider" << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0 << 1
        << false << "";
    QTest::newRow("letter on a radio button checks the other radio button")
        << "choixA" << int(Qt::Key_B) << none << 0 << 0 << true << "";
    QTest::newRow("letter in the text field is typed")
        << "edit" << int(Qt::Key_Q) << none << 0 << 0 << false << "q";
    QTest::newRow("letter without accelerator on a button does nothing")
        << "valider" << int(Qt::Key_Z) << none << 0 << 0 << false << "";
    QTest::newRow("Control and letter on a button does nothing")
        << "valider" << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0 << 0
        << false << "";
    QTest::newRow("Alt and letter from the text field presses the button")
        << "edit" << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::AltModifier) << 0 << 1 << false
        << "";
    QTest::newRow("Alt and letter from the text field checks the radio button")
        << "edit" << int(Qt::Key_B) << Qt::KeyboardModifiers(Qt::AltModifier) << 0 << 0 << true
        << "";
}

void TestForm::keys() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, validerClicks);
    QFETCH(int, quitterClicks);
    QFETCH(bool, choixBChecked);
    QFETCH(QString, editText);

    showAndActivate(*window);
    auto* target = window->findChild<QWidget*>(focus);
    QVERIFY(target != nullptr);
    target->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), target);

    // Sent to whatever has the focus, the way the keyboard does.
    QTest::keyClick(static_cast<QWidget*>(nullptr), static_cast<Qt::Key>(key), modifiers);

    // Alt + letter goes through Qt's shortcuts, which press the button after a short animation:
    // the counts are read once every press, expected or not, has had its time.
    QVERIFY(settled());
    QCOMPARE(window->validerClicks, validerClicks);
    QCOMPARE(window->quitterClicks, quitterClicks);
    QCOMPARE(window->choixB->isChecked(), choixBChecked);
    QCOMPARE(window->edit->text(), editText);
    if (choixBChecked)
        QTRY_COMPARE(QApplication::focusWidget(), window->choixB);
}

void TestForm::framePerBorderStyle_data() {
    QTest::addColumn<BorderStyle>("style");
    QTest::addColumn<bool>("minimiseBox");
    QTest::addColumn<bool>("captionIcon");
    QTest::newRow("single fixed frame") << BorderStyle::SingleFixed << true << true;
    QTest::newRow("dialog frame") << BorderStyle::Dialog << false << false;
}

void TestForm::framePerBorderStyle() {
    QFETCH(BorderStyle, style);
    QFETCH(bool, minimiseBox);
    QFETCH(bool, captionIcon);

    TestWindow form(style);
    const Qt::WindowFlags flags = form.windowFlags();
    QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), minimiseBox);
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // An ordinary window, never a dialog that the window manager keeps above the others.
    QCOMPARE(form.windowType(), Qt::Window);
    QCOMPARE(form.minimumSize(), QSize(300, 200));
    QCOMPARE(form.maximumSize(), QSize(300, 200));

    // The caption icon is the system menu of the native window.
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowHandle()->flags().testFlag(Qt::WindowSystemMenuHint), captionIcon);
    QVERIFY(form.windowHandle()->flags().testFlag(Qt::WindowCloseButtonHint));
}

void TestForm::tabIntoThePanelFocusesTheCheckedButton_data() {
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("disabled");
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("to");
    QTest::newRow("Tab: the checked one") << "choixC"
                                          << ""
                                          << "quitter" << true << "choixC";
    QTest::newRow("Shift+Tab: the checked one") << "choixB"
                                                << ""
                                                << "edit" << false << "choixB";
    QTest::newRow("Tab leaves the panel") << "choixB"
                                          << ""
                                          << "choixB" << true << "edit";
    QTest::newRow("Shift+Tab leaves the panel") << "choixC"
                                                << ""
                                                << "choixC" << false << "quitter";
    QTest::newRow("checked one disabled: first reached") << "choixA"
                                                         << "choixA"
                                                         << "quitter" << true << "choixB";
    QTest::newRow("checked one disabled, backwards: first reached") << "choixC"
                                                                    << "choixC"
                                                                    << "edit" << false << "choixB";
}

void TestForm::tabIntoThePanelFocusesTheCheckedButton() {
    QFETCH(QString, checked);
    QFETCH(QString, disabled);
    QFETCH(QString, from);
    QFETCH(bool, forward);
    QFETCH(QString, to);
    window->findChild<QRadioButton*>(checked)->setChecked(true);
    if (!disabled.isEmpty())
        window->findChild<QWidget*>(disabled)->setEnabled(false);
    showAndActivate(*window);
    window->findChild<QWidget*>(from)->setFocus();
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), from);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                    forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
    QCOMPARE(window->findChild<QRadioButton*>(checked)->isChecked(), true);
}

void TestForm::arrowsSkipDisabledButtons() {
    window->choixB->setEnabled(false);
    showAndActivate(*window);
    window->choixA->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), window->choixA);

    QTest::keyClick(window->choixA, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), window->choixC);
    QVERIFY(window->choixC->isChecked());
    // Round the end of the panel, and back.
    QTest::keyClick(window->choixC, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), window->choixA);
    QVERIFY(window->choixA->isChecked());
    QTest::keyClick(window->choixA, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), window->choixC);
    QVERIFY(window->choixC->isChecked());
}

void TestForm::showingAShownWindowActivatesIt() {
    TestWindow other;
    showAndActivate(*window);
    showAndActivate(other);
    QTRY_COMPARE(QApplication::activeWindow(), &other);
    window->Show();
    QTRY_COMPARE(QApplication::activeWindow(), window);
}

QTEST_MAIN(TestForm)
#include "test_form.moc"
