// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChoiceNames.h"
#include "OptionsShown.h"
#include "OptionState.h"
#include "ui_Main.h"

#include <QTest>

namespace {

// The state of the main window as Main.ui designs it, where every sequence of steps starts.
OptionState designed() {
    QWidget window;
    Ui::TFormPrincipal().setupUi(&window);
    return optionsShownBy(window);
}

} // namespace

// The option state of the main window: the group rule, the defaults action and the availability
// rules, driven from the window's design through sequences of user steps.
class TestOptionState : public QObject {
    Q_OBJECT

private slots:
    // The rows below read from this state; the design's texts are checked with the window's.
    void stepsStartFromTheDesign() {
        const OptionState state = designed();
        QCOMPARE(checkedChoices(state), QString("RBtn16bit RBDrv2 RBC256"));
        QCOMPARE(enabledChoices(state), choiceNames().join(' '));
    }

    void checkingUnchecksOnlyItsOwnGroup() {
        OptionState state = designed();
        state.check(Choice::RBDrv3);
        QCOMPARE(checkedChoices(state), QString("RBtn16bit RBDrv3 RBC256"));
        state.setEnabled(Choice::RBC16M, false);
        state.check(Choice::RBC16M); // code may check a disabled choice
        QCOMPARE(checkedChoices(state), QString("RBtn16bit RBDrv3 RBC16M"));
        QVERIFY(!state.isEnabled(Choice::RBC16M));
    }

    // Steps: a choice name checks it (as a click would), "tick" runs the rules once, "defaults"
    // is the Défaut button. The expected state is read after the last step.
    void rules_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("drv1Caption");

        const QString all = choiceNames().join(' ');
        const QString drivers = "RBtn16bit RBtn32bit RBDrv1 RBDrv2 RBDrv3";

        QTest::newRow("first tick after start-up: only 256, caption loses its accelerator")
            << QStringList{"tick"} << "RBtn16bit RBDrv2 RBC256" << drivers + " RBC256"
            << "Quorbel";
        QTest::newRow("16-bit, own driver forces 32 768 whatever was checked")
            << QStringList{"tick", "RBDrv1", "tick"} << "RBtn16bit RBDrv1 RBC32K"
            << drivers + " RBC32K"
            << "Quorbel";
        QTest::newRow("16-bit, WinG: 256 only") << QStringList{"RBDrv1", "tick", "RBDrv3", "tick"}
                                                << "RBtn16bit RBDrv3 RBC256" << drivers + " RBC256"
                                                << "Quorbel";
        QTest::newRow("rules act at the tick, not at the click")
            << QStringList{"tick", "RBtn32bit"} << "RBtn32bit RBDrv2 RBC256" << drivers + " RBC256"
            << "Quorbel";
        QTest::newRow("16-bit standard to 32-bit: 256 stays, all colours enabled")
            << QStringList{"tick", "RBtn32bit", "tick"} << "RBtn32bit RBDrv2 RBC256" << all
            << "DirectDraw";
        QTest::newRow("32-bit, DirectDraw: 256 only")
            << QStringList{"RBtn32bit", "RBC16M", "RBDrv1", "tick"} << "RBtn32bit RBDrv1 RBC256"
            << drivers + " RBC256"
            << "DirectDraw";
        QTest::newRow("32-bit standard keeps the user's colour")
            << QStringList{"RBtn32bit", "tick", "RBC32K", "tick"} << "RBtn32bit RBDrv2 RBC32K"
            << all << "DirectDraw";
        QTest::newRow("32-bit 16M, to WinG and back: 256 forced, then stays")
            << QStringList{"RBtn32bit", "tick", "RBC16M", "tick", "RBDrv3", "tick"}
            << "RBtn32bit RBDrv3 RBC256" << drivers + " RBC256"
            << "DirectDraw";
        QTest::newRow("...and back to the standard driver")
            << QStringList{"RBtn32bit", "tick", "RBC16M", "tick",
                           "RBDrv3",    "tick", "RBDrv2", "tick"}
            << "RBtn32bit RBDrv2 RBC256" << all << "DirectDraw";
        QTest::newRow("32-bit back to 16-bit brings the caption back")
            << QStringList{"RBtn32bit", "tick", "RBtn16bit", "tick"} << "RBtn16bit RBDrv2 RBC256"
            << drivers + " RBC256"
            << "Quorbel";
        QTest::newRow("Défaut from 16-bit own driver: checks a disabled 16M, flags untouched")
            << QStringList{"RBDrv1", "tick", "defaults"} << "RBtn32bit RBDrv2 RBC16M"
            << drivers + " RBC32K"
            << "Quorbel";
        QTest::newRow("Défaut then tick: all colours, 16M stays, DirectDraw")
            << QStringList{"RBDrv1", "tick", "defaults", "tick"} << "RBtn32bit RBDrv2 RBC16M" << all
            << "DirectDraw";
    }

    void rules() {
        QFETCH(QStringList, steps);
        QFETCH(QString, checked);
        QFETCH(QString, enabled);
        QFETCH(QString, drv1Caption);

        OptionState state = designed();
        for (const QString& step : steps)
            if (step == "tick")
                applyAvailabilityRules(state);
            else if (step == "defaults")
                applyDefaults(state);
            else
                state.check(choiceNamed(step));
        QCOMPARE(checkedChoices(state), checked);
        QCOMPARE(enabledChoices(state), enabled);
        QCOMPARE(QString::fromStdString(state.drv1Caption), drv1Caption);
        // After any tick no disabled colour is checked.
        if (steps.last() == "tick")
            for (Choice c : {Choice::RBC256, Choice::RBC32K, Choice::RBC16M})
                QVERIFY(!state.isChecked(c) || state.isEnabled(c));
    }

    // A run that changes nothing says so, so that the window can leave its controls alone.
    void steadyTicksReportNoChange_data() {
        QTest::addColumn<QStringList>("selection");
        for (const QStringList& selection :
             {QStringList{"RBtn16bit", "RBDrv1"}, QStringList{"RBtn16bit", "RBDrv2"},
              QStringList{"RBtn16bit", "RBDrv3"}, QStringList{"RBtn32bit", "RBDrv1"},
              QStringList{"RBtn32bit", "RBDrv2"}, QStringList{"RBtn32bit", "RBDrv3"}})
            QTest::newRow(qPrintable(selection.join(' '))) << selection;
    }

    void steadyTicksReportNoChange() {
        QFETCH(QStringList, selection);
        OptionState state = designed();
        for (const QString& name : selection)
            state.check(choiceNamed(name));
        QVERIFY(applyAvailabilityRules(state));
        const OptionState settled = state;
        QVERIFY(!applyAvailabilityRules(state));
        QCOMPARE(state, settled);
    }

    void defaultsResetTheTexts() {
        OptionState state = designed();
        state.directory = "D:\\Jeux\\";
        state.fileName = "";
        applyDefaults(state);
        QCOMPARE(state.directory, std::string("C:\\Windows"));
        QCOMPARE(state.fileName, std::string("Quorbel.ini"));
    }
};

QTEST_MAIN(TestOptionState)
#include "test_option_state.moc"
