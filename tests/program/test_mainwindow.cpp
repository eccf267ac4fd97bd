// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the user drives it: what Configurer writes and says, the rules at the next
// tick, and the keyboard (Escape, Enter, accelerators, Tab).
#include "About.h"
#include "Aide.h"
#include "ChoiceNames.h"
#include "MessageDialog.h"
#include "MessageTexts.h"
#include "Settle.h"
#include "StartedProgram.h"
#include "TestWindowsDirectory.h"

#include <algorithm>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

using forms::MessageButtons;
using forms::MessageDialogSeam;
using forms::MessageKind;

namespace {

const QStringList kButtons = {"BtnDefaut", "BtnConf", "BtnAide", "BtnAbout", "BtnQuitter"};

// Keys of section [setup] as the file holds them; a key written twice shows up as "twice".
QMap<QString, QString> setupKeys(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QMap<QString, QString> keys;
    bool inSetup = false;
    for (QByteArray line : file.readAll().split('\n')) {
        line = line.trimmed();
        if (line.startsWith('['))
            inSetup = line == "[setup]";
        else if (inSetup && line.contains('=')) {
            const QString key = QString::fromLatin1(line.left(line.indexOf('=')));
            const QString value = QString::fromLatin1(line.mid(line.indexOf('=') + 1));
            keys[key] = keys.contains(key) ? QStringLiteral("twice") : value;
        }
    }
    return keys;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    // The test's own Windows directory, and the directory text that reaches it.
    QTemporaryDir prefix_;
    QString directoryText_;
    QString windowsDirectory() const { return prefix_.filePath(QStringLiteral("drive_c/windows")); }
    QString directoryText() const { return directoryText_; }

    template <class Control = QWidget> Control* control(const QString& name) {
        return controlOf<Control>(FormPrincipal, name);
    }
    QString settingsFile() const { return windowsDirectory() + QStringLiteral("/Quorbel.ini"); }

    // Clicks each named control in turn, waiting until it can be clicked (a colour choice is
    // enabled only at the tick after the edition or driver changed).
    void clickAll(const QStringList& names) {
        for (const QString& name : names) {
            auto* button = control<QAbstractButton>(name);
            QTRY_VERIFY(button->isEnabled());
            button->click();
        }
    }

    // One spy on the clicked signal of every button and radio button of the window.
    struct ClickSpies {
        std::map<QString, std::unique_ptr<QSignalSpy>> spies;
        QStringList clicked() const {
            QStringList names;
            for (const auto& [name, spy] : spies)
                if (spy->count() > 0)
                    names << name;
            return names;
        }
    };
    // The colour choices checked, and those enabled, by name: "RBC256 RBC32K".
    QString colours(bool (QAbstractButton::*state)() const) {
        QStringList names;
        for (const char* name : {"RBC256", "RBC32K", "RBC16M"})
            if ((control<QAbstractButton>(QString::fromLatin1(name))->*state)())
                names << QString::fromLatin1(name);
        return names.join(' ');
    }
    QString coloursChecked() { return colours(&QAbstractButton::isChecked); }
    QString coloursEnabled() { return colours(&QWidget::isEnabled); }

    ClickSpies spyOnClicks() {
        ClickSpies result;
        for (const QString& name : kButtons + choiceNames())
            result.spies[name] = std::make_unique<QSignalSpy>(control<QAbstractButton>(name),
                                                              &QAbstractButton::clicked);
        return result;
    }

private slots:
    void initTestCase() {
        QVERIFY(prefix_.isValid());
        bool ready = false;
        directoryText_ = prepareWindowsDirectory(prefix_.path(), &ready);
        QVERIFY(ready);

        // The window as the program started it, before any test sets its choices: the design's
        // edition and driver, then, from the first tick, only 256 colours, enabled and checked,
        // and the first driver captioned for the 16-bit edition.
        QVERIFY(control<QAbstractButton>("RBtn16bit")->isChecked());
        QVERIFY(control<QAbstractButton>("RBDrv2")->isChecked());
        QTRY_COMPARE(control<QAbstractButton>("RBDrv1")->text(), QStringLiteral("Quorbel"));
        QTRY_COMPARE(coloursEnabled(), QStringLiteral("RBC256"));
        QCOMPARE(coloursChecked(), QStringLiteral("RBC256"));
    }

    // Qt's own texts (a text field's context menu) are French once the program has shown.
    void qtOwnTextsAreFrench_data() {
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
    void qtOwnTextsAreFrench() {
        QFETCH(QString, context);
        QFETCH(QString, english);
        QFETCH(QString, french);
        FormPrincipal->Show();
        QVERIFY(QTest::qWaitForWindowExposed(FormPrincipal));
        QTRY_COMPARE(QCoreApplication::translate(context.toLatin1().constData(),
                                                 english.toLatin1().constData()),
                     french);
    }

    // The design state, the window shown and active, the rules settled.
    void init() {
        MessageDialogSeam::clear();
        // Enough answers that no wrongly opened box can hang the test.
        for (int i = 0; i < 3; ++i)
            MessageDialogSeam::setNextAnswer(forms::IdOk);
        QFile::remove(settingsFile());
        for (const char* name : {"RBtn16bit", "RBDrv2", "RBC256"})
            control<QRadioButton>(QString::fromLatin1(name))->setChecked(true);
        control<QLineEdit>("EditOptions1")->setText(directoryText());
        control<QLineEdit>("EditOptions2")->setText(QStringLiteral("Quorbel.ini"));
        FormPrincipal->Show();
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
        QTRY_VERIFY(!control("RBC32K")->isEnabled() && !control("RBC16M")->isEnabled());
    }

    void cleanup() {
        FormAide->Hide();
        FormAbout->Hide();
    }

    void focusInDirectoryFieldWhenOpened() {
        QTRY_COMPARE(QApplication::focusWidget(), control("EditOptions1"));
    }

    void configurer_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("wm");
        QTest::addColumn<QString>("grmode");
        QTest::addColumn<QString>("grmf");
        QTest::addColumn<QString>("message");
        QTest::newRow("design state: 16 bits, standard, 256") << QStringList{} << "134"
                                                              << "1"
                                                              << "4" << expected::k16BitStandard;
        QTest::newRow("after Défaut: 32 bits, standard, 16 million")
            << QStringList{"BtnDefaut"} << "6"
            << "2"
            << "4" << expected::k32BitStandard16M;
        QTest::newRow("32 bits, standard, 32 768") << QStringList{"RBtn32bit", "RBC32K"} << "6"
                                                   << "2"
                                                   << "6" << expected::k32BitStandard32K;
        QTest::newRow("16 bits, WinG") << QStringList{"RBDrv3"} << "134"
                                       << "2"
                                       << "4" << expected::k16BitWinG;
    }
    void configurer() {
        QFETCH(QStringList, clicks);
        QFETCH(QString, wm);
        QFETCH(QString, grmode);
        QFETCH(QString, grmf);
        QFETCH(QString, message);
        clickAll(clicks);
        // Défaut puts back the design's directory; the file goes to the test's own.
        control<QLineEdit>("EditOptions1")->setText(directoryText());
        control<QAbstractButton>("BtnConf")->click();

        const auto keys = setupKeys(settingsFile());
        QCOMPARE(keys.value("wm"), wm);
        QCOMPARE(keys.value("grmode"), grmode);
        QCOMPARE(keys.value("grmf"), grmf);
        QCOMPARE(keys.size(), 3);

        const auto shown = MessageDialogSeam::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, message);
        QCOMPARE(shown[0].kind, MessageKind::Information);
        QCOMPARE(shown[0].buttons, MessageButtons::Ok);
    }

    void missingDirectoryShowsOnlyTheError() {
        control<QLineEdit>("EditOptions1")->setText(directoryText() + QStringLiteral("\\Absent"));
        control<QAbstractButton>("BtnConf")->click();

        const auto shown = MessageDialogSeam::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, expected::kWriteFailed);
        QCOMPARE(shown[0].kind, MessageKind::Error);
        QCOMPARE(shown[0].buttons, MessageButtons::Ok);
        QCOMPARE(QDir(windowsDirectory()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{});
    }

    void defautRestoresThePath() {
        control<QLineEdit>("EditOptions1")->setText(QStringLiteral("D:\\Jeux"));
        control<QLineEdit>("EditOptions2")->setText(QStringLiteral("autre.ini"));
        control<QAbstractButton>("BtnDefaut")->click();
        QCOMPARE(control<QLineEdit>("EditOptions1")->text(), QStringLiteral("C:\\Windows"));
        QCOMPARE(control<QLineEdit>("EditOptions2")->text(), QStringLiteral("Quorbel.ini"));
    }

    void rulesAtNextTick_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("checkedColour");
        QTest::addColumn<QString>("enabledColours");
        QTest::addColumn<QString>("drv1Caption");
        QTest::newRow("16 bits, own driver: only 32 768, checked")
            << QStringList{"RBDrv1"} << "RBC32K"
            << "RBC32K"
            << "Quorbel";
        QTest::newRow("to 32 bits: 256 stays, all enabled") << QStringList{"RBtn32bit"} << "RBC256"
                                                            << "RBC256 RBC32K RBC16M"
                                                            << "DirectDraw";
        QTest::newRow("32 bits, DirectDraw: only 256")
            << QStringList{"RBtn32bit", "RBC16M", "RBDrv1"} << "RBC256"
            << "RBC256"
            << "DirectDraw";
        QTest::newRow("32 bits, 16 million, to WinG: only 256")
            << QStringList{"BtnDefaut", "RBDrv3"} << "RBC256"
            << "RBC256"
            << "DirectDraw";
        QTest::newRow("Défaut from 16 bits own driver: all enabled, 16 million stays")
            << QStringList{"RBDrv1", "BtnDefaut"} << "RBC16M"
            << "RBC256 RBC32K RBC16M"
            << "DirectDraw";
    }
    void rulesAtNextTick() {
        QFETCH(QStringList, clicks);
        QFETCH(QString, checkedColour);
        QFETCH(QString, enabledColours);
        QFETCH(QString, drv1Caption);
        clickAll(clicks);
        QTRY_COMPARE(coloursEnabled(), enabledColours);
        QTRY_COMPARE(coloursChecked(), checkedColour);
        QTRY_COMPARE(control<QAbstractButton>("RBDrv1")->text(), drv1Caption);
    }

    // The rules' timer sleeps while nothing changes, and whatever changes a choice wakes it: the
    // rules apply at the next tick, as with a timer that never stops, then it sleeps again.
    void rulesSleepUntilAChoiceChanges_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("checkedColour");
        QTest::addColumn<QString>("enabledColours");
        QTest::addColumn<QString>("drv1Caption");
        QTest::newRow("a click on 32 bits") << "click RBtn32bit"
                                            << "RBC256"
                                            << "RBC256 RBC32K RBC16M"
                                            << "DirectDraw";
        QTest::newRow("Up in the drivers' panel") << "Up RBDrv2"
                                                  << "RBC32K"
                                                  << "RBC32K"
                                                  << "Quorbel";
        QTest::newRow("Alt+3 from the directory field") << "Alt+3 EditOptions1"
                                                        << "RBC256"
                                                        << "RBC256 RBC32K RBC16M"
                                                        << "DirectDraw";
        QTest::newRow("Défaut") << "click BtnDefaut"
                                << "RBC16M"
                                << "RBC256 RBC32K RBC16M"
                                << "DirectDraw";
        QTest::newRow("a colour enabled by code, not allowed") << "enable RBC16M"
                                                               << "RBC256"
                                                               << "RBC256"
                                                               << "Quorbel";
    }
    void rulesSleepUntilAChoiceChanges() {
        QFETCH(QString, action);
        QFETCH(QString, checkedColour);
        QFETCH(QString, enabledColours);
        QFETCH(QString, drv1Caption);
        auto* timer = control<QTimer>("Timer1");
        QTRY_VERIFY(!timer->isActive());

        const QString verb = action.section(' ', 0, 0);
        QWidget* target = control(action.section(' ', 1, 1));
        if (verb == QLatin1String("click")) {
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5));
        } else if (verb == QLatin1String("enable")) {
            target->setEnabled(true);
        } else {
            target->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), target);
            if (verb == QLatin1String("Up"))
                QTest::keyClick(target, Qt::Key_Up);
            else
                QTest::keyClick(target, Qt::Key_3, Qt::AltModifier);
        }
        QTRY_COMPARE(coloursEnabled(), enabledColours);
        QTRY_COMPARE(coloursChecked(), checkedColour);
        QTRY_COMPARE(control<QAbstractButton>("RBDrv1")->text(), drv1Caption);
        QTRY_VERIFY(!timer->isActive());
    }

    void escapeQuits_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("directory field") << "EditOptions1";
        QTest::newRow("file-name field") << "EditOptions2";
        QTest::newRow("Configurer") << "BtnConf";
        QTest::newRow("radio button") << "RBDrv3";
    }
    void escapeQuits() {
        QFETCH(QString, focus);
        QSignalSpy quitter(control<QAbstractButton>("BtnQuitter"), &QAbstractButton::clicked);
        control(focus)->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), control(focus));
        QTest::keyClick(control(focus), Qt::Key_Escape);
        QTRY_COMPARE(quitter.count(), 1);
        QTRY_VERIFY(!FormPrincipal->isVisible());
        QVERIFY(MessageDialogSeam::shown().isEmpty());
    }

    void keysPressOnlyWhatTheyShould_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("pressed");
        const int none = Qt::NoModifier;
        const int alt = Qt::AltModifier;
        QTest::newRow("Return in the directory field: nothing")
            << "EditOptions1" << int(Qt::Key_Return) << none << "";
        QTest::newRow("keypad Enter in the file-name field: nothing")
            << "EditOptions2" << int(Qt::Key_Enter) << none << "";
        QTest::newRow("Return on Défaut presses it")
            << "BtnDefaut" << int(Qt::Key_Return) << none << "BtnDefaut";
        QTest::newRow("Return on Configurer presses it")
            << "BtnConf" << int(Qt::Key_Return) << none << "BtnConf";
        QTest::newRow("Q on Configurer presses Quitter")
            << "BtnConf" << int(Qt::Key_Q) << none << "BtnQuitter";
        QTest::newRow("Q on a radio button presses Quitter")
            << "RBtn16bit" << int(Qt::Key_Q) << none << "BtnQuitter";
        QTest::newRow("D on a radio button presses Défaut")
            << "RBDrv2" << int(Qt::Key_D) << none << "BtnDefaut";
        QTest::newRow("Q in a text field is typed")
            << "EditOptions2" << int(Qt::Key_Q) << none << "";
        QTest::newRow("Alt+C in a text field presses Configurer")
            << "EditOptions1" << int(Qt::Key_C) << alt << "BtnConf";
        QTest::newRow("Alt+3 in a text field checks 32 bits")
            << "EditOptions2" << int(Qt::Key_3) << alt << "RBtn32bit";
    }
    void keysPressOnlyWhatTheyShould() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, pressed);
        const ClickSpies spies = spyOnClicks();
        control(focus)->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), control(focus));

        QTest::keyClick(control(focus), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        const QStringList expected = pressed.isEmpty() ? QStringList{} : QStringList{pressed};
        if (!pressed.isEmpty())
            QTRY_COMPARE(spies.clicked(), expected);
        // A wrongly delayed press has shown itself once every press has had its time.
        QVERIFY(settled());
        QCOMPARE(spies.clicked(), expected);
        if (pressed != "BtnQuitter")
            QVERIFY(FormPrincipal->isVisible());
    }

    // Alt with a letter that no caption holds only beeps, in a text field too: nothing is typed.
    void altWithAnotherLetterTypesNothing_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("typed");
        const int alt = Qt::AltModifier;
        QTest::newRow("Alt+F in the directory field")
            << "EditOptions1" << int(Qt::Key_F) << alt << "";
        QTest::newRow("Alt+Shift+X in the file-name field")
            << "EditOptions2" << int(Qt::Key_X) << int(alt | Qt::ShiftModifier) << "";
        // AltGr is Control+Alt on Windows; what it types stays typed.
        QTest::newRow("Control+Alt+E in the directory field")
            << "EditOptions1" << int(Qt::Key_E) << int(alt | Qt::ControlModifier) << "e";
    }
    void altWithAnotherLetterTypesNothing() {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, typed);
        auto* edit = control<QLineEdit>(field);
        edit->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        edit->end(false);
        const QString before = edit->text();
        const ClickSpies spies = spyOnClicks();

        QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(edit->text(), before + typed);
        QCOMPARE(spies.clicked(), QStringList{});
    }

    void tabVisitsFieldsButtonsThenPanels() {
        control("EditOptions1")->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), control("EditOptions1"));
        // A radio button stands for its panel: the order is among the window's own children.
        const auto stop = [] {
            QWidget* focus = QApplication::focusWidget();
            if (!focus)
                return QStringLiteral("(none)");
            return qobject_cast<QRadioButton*>(focus) ? focus->parentWidget()->objectName()
                                                      : focus->objectName();
        };
        QStringList stops;
        for (int i = 0; i < 30 && (stops.isEmpty() || stops.last() != "EditOptions1"); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (stops.isEmpty() || stops.last() != stop())
                stops << stop();
        }
        QCOMPARE(stops,
                 (QStringList{"EditOptions2", "BtnDefaut", "BtnConf", "BtnAide", "BtnAbout",
                              "BtnQuitter", "PanelVers", "PanelDrv", "RBColor", "EditOptions1"}));
    }

    // Each panel is one tab stop, its checked button, whichever button the design, Défaut or the
    // timer checked; Shift+Tab goes the same way back.
    void tabLandsOnTheCheckedButtonOfEachPanel_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<bool>("forward");
        const struct {
            const char* name;
            QStringList clicks;
            QStringList checked;
        } states[] = {
            {"design", {}, {"RBtn16bit", "RBDrv2", "RBC256"}},
            {"after Défaut", {"BtnDefaut"}, {"RBtn32bit", "RBDrv2", "RBC16M"}},
            {"after the timer checked 32 768", {"RBDrv1"}, {"RBtn16bit", "RBDrv1", "RBC32K"}},
            {"after the timer checked 256",
             {"RBtn32bit", "RBC16M", "RBDrv1"},
             {"RBtn32bit", "RBDrv1", "RBC256"}},
        };
        for (const auto& state : states) {
            QTest::newRow(qPrintable(QStringLiteral("Tab, %1").arg(state.name)))
                << state.clicks << state.checked << true;
            QTest::newRow(qPrintable(QStringLiteral("Shift+Tab, %1").arg(state.name)))
                << state.clicks << state.checked << false;
        }
    }
    void tabLandsOnTheCheckedButtonOfEachPanel() {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, checked);
        QFETCH(bool, forward);
        clickAll(clicks);
        // The state the timer settles on.
        for (const QString& name : checked)
            QTRY_VERIFY(control<QAbstractButton>(name)->isChecked() && control(name)->isEnabled());

        control("EditOptions1")->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), control("EditOptions1"));
        QStringList stops;
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                            forward ? Qt::NoModifier : Qt::ShiftModifier);
            stops << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                  : QStringLiteral("(none)"));
        }
        QStringList expected = QStringList{"EditOptions2", "BtnDefaut", "BtnConf",
                                           "BtnAide",      "BtnAbout",  "BtnQuitter"} +
                               checked;
        if (!forward)
            std::reverse(expected.begin(), expected.end());
        expected << "EditOptions1";
        QCOMPARE(stops, expected);
    }

    // The arrow keys move the focus and the check together, round the panel, past disabled
    // buttons.
    void arrowsMoveFocusAndCheckInThePanel_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("Down: next edition")
            << QStringList{} << "RBtn16bit" << int(Qt::Key_Down) << "RBtn32bit";
        QTest::newRow("Right: next driver")
            << QStringList{} << "RBDrv2" << int(Qt::Key_Right) << "RBDrv3";
        QTest::newRow("Up: previous driver")
            << QStringList{} << "RBDrv2" << int(Qt::Key_Up) << "RBDrv1";
        QTest::newRow("Down from the last: round to the first")
            << QStringList{"RBDrv3"} << "RBDrv3" << int(Qt::Key_Down) << "RBDrv1";
        QTest::newRow("Left from the first: round to the last")
            << QStringList{"RBtn32bit", "RBC256"} << "RBC256" << int(Qt::Key_Left) << "RBC16M";
        QTest::newRow("disabled colours are skipped: nowhere else to go")
            << QStringList{} << "RBC256" << int(Qt::Key_Down) << "RBC256";
    }
    void arrowsMoveFocusAndCheckInThePanel() {
        QFETCH(QStringList, clicks);
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        clickAll(clicks);
        QTRY_VERIFY(control<QAbstractButton>(from)->isChecked());
        QTRY_VERIFY(control(to)->isEnabled());
        control(from)->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), control(from));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), control(to));
        QVERIFY(control<QAbstractButton>(to)->isChecked());
    }
};

VELANDOR_TEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
