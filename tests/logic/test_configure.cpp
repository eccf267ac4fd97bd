// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChoiceNames.h"
#include "Configure.h"
#include "Exception.h"
#include "MessageTexts.h"

#include <QTest>
#include <stdexcept>

using configure::Plan;
using configure::ProfileWrite;

namespace {

// Only the named choices are checked: a plan reads nothing else of the state.
OptionState selection(const QStringList& names) {
    OptionState state;
    for (const QString& name : names)
        state.check(choiceNamed(name));
    return state;
}

Plan planFor(const OptionState& state) {
    return state.isChecked(Choice::RBtn16bit) ? configure::planFor16Bit(state)
                                              : configure::planFor32Bit(state);
}

// "wm=134 grmf=4 grmode=1": the writes in order, all checked to go to section setup.
QString describe(const std::vector<ProfileWrite>& writes) {
    QStringList parts;
    for (const ProfileWrite& w : writes) {
        if (w.section != "setup")
            return "wrong section " + QString::fromStdString(w.section);
        parts << QString::fromStdString(w.key + "=" + w.value);
    }
    return parts.join(' ');
}

// Records what a run does, and fails the write of `failingKey` with `failure`.
struct Recorder {
    QStringList events;
    std::string failingKey;
    std::function<void()> failure = [] {
        throw Exception("Impossible d'écrire dans x");
    };

    configure::PlanSinks sinks() {
        return {[this](const ProfileWrite& w) {
                    if (w.key == failingKey)
                        failure();
                    events << QString::fromStdString("write " + w.key + "=" + w.value);
                },
                [this](const std::string& m) { events << "inform " + QString::fromStdString(m); },
                [this](const std::string& m) {
                    events << "fail " + QString::fromStdString(m);
                }};
    }
};

} // namespace

class TestConfigure : public QObject {
    Q_OBJECT

private slots:
    void path_data() {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("path");
        QTest::newRow("defaults") << "C:\\Windows"
                                  << "Quorbel.ini"
                                  << "C:\\Windows\\Quorbel.ini";
        QTest::newRow("trailing backslash kept") << "C:\\Windows\\"
                                                 << "Quorbel.ini"
                                                 << "C:\\Windows\\\\Quorbel.ini";
        QTest::newRow("blanks kept") << " C:\\Jeux "
                                     << " q.ini"
                                     << " C:\\Jeux \\ q.ini";
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "\\";
        QTest::newRow("accents kept") << QString::fromUtf8("C:\\Données") << "Quorbel.ini"
                                      << QString::fromUtf8("C:\\Données\\Quorbel.ini");
    }

    void path() {
        QFETCH(QString, directory);
        QFETCH(QString, fileName);
        QFETCH(QString, path);
        QCOMPARE(QString::fromStdString(
                     configure::settingsPath(directory.toStdString(), fileName.toStdString())),
                 path);
    }

    void plans_data() {
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QString>("writes");
        QTest::addColumn<QString>("message");

        QTest::newRow("16-bit Quorbel") << QStringList{"RBtn16bit", "RBDrv1", "RBC32K"}
                                        << "wm=134 grmf=4 grmode=0" << expected::k16BitQuorbel;
        QTest::newRow("16-bit standard (the design state)")
            << QStringList{"RBtn16bit", "RBDrv2", "RBC256"} << "wm=134 grmf=4 grmode=1"
            << expected::k16BitStandard;
        QTest::newRow("16-bit standard, colour not read")
            << QStringList{"RBtn16bit", "RBDrv2", "RBC16M"} << "wm=134 grmf=4 grmode=1"
            << expected::k16BitStandard;
        QTest::newRow("16-bit WinG") << QStringList{"RBtn16bit", "RBDrv3", "RBC256"}
                                     << "wm=134 grmf=4 grmode=2" << expected::k16BitWinG;
        QTest::newRow("32-bit DirectDraw") << QStringList{"RBtn32bit", "RBDrv1", "RBC256"}
                                           << "wm=6 grmode=1 grmf=4" << expected::k32BitDirectDraw;
        QTest::newRow("32-bit standard 256")
            << QStringList{"RBtn32bit", "RBDrv2", "RBC256"} << "wm=6 grmode=2 grmf=3"
            << expected::k32BitStandard256;
        QTest::newRow("32-bit standard 32 768")
            << QStringList{"RBtn32bit", "RBDrv2", "RBC32K"} << "wm=6 grmode=2 grmf=6"
            << expected::k32BitStandard32K;
        QTest::newRow("32-bit standard 16 million (the defaults)")
            << QStringList{"RBtn32bit", "RBDrv2", "RBC16M"} << "wm=6 grmode=2 grmf=4"
            << expected::k32BitStandard16M;
        QTest::newRow("32-bit WinG") << QStringList{"RBtn32bit", "RBDrv3", "RBC256"}
                                     << "wm=6 grmode=2 grmf=67" << expected::k32BitWinG;
    }

    void plans() {
        QFETCH(QStringList, choices);
        QFETCH(QString, writes);
        QFETCH(QString, message);

        const Plan plan = planFor(selection(choices));
        QCOMPARE(describe(plan.writes), writes);
        QCOMPARE(plan.messages.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(plan.messages.front()), message);
    }

    void errorMessageIsExact() {
        QCOMPARE(QString::fromStdString(configure::kErrorMessage), expected::kWriteFailed);
    }

    void runWritesInOrderThenConfirms() {
        Recorder recorder;
        configure::run(planFor(selection({"RBtn32bit", "RBDrv3"})), recorder.sinks());
        QCOMPARE(recorder.events, (QStringList{"write wm=6", "write grmode=2", "write grmf=67",
                                               "inform " + expected::k32BitWinG}));
    }

    // The first failing write abandons the rest: earlier keys stay, no confirmation, one error.
    void runStopsAtTheFirstFailure_data() {
        QTest::addColumn<QString>("failingKey");
        QTest::addColumn<QStringList>("events");
        const QString error = "fail " + QString::fromStdString(configure::kErrorMessage);
        QTest::newRow("first write") << "wm" << QStringList{error};
        QTest::newRow("second write") << "grmode" << QStringList{"write wm=6", error};
        QTest::newRow("last write") << "grmf" << QStringList{"write wm=6", "write grmode=2", error};
    }

    void runStopsAtTheFirstFailure() {
        QFETCH(QString, failingKey);
        QFETCH(QStringList, events);
        Recorder recorder;
        recorder.failingKey = failingKey.toStdString();
        configure::run(planFor(selection({"RBtn32bit", "RBDrv2", "RBC32K"})), recorder.sinks());
        QCOMPARE(recorder.events, events);
    }

    void otherFailuresAreNotCaught() {
        Recorder recorder;
        recorder.failingKey = "wm";
        recorder.failure = [] {
            throw std::logic_error("not ours");
        };
        QVERIFY_THROWS_EXCEPTION(
            std::logic_error, configure::run(planFor(selection({"RBtn16bit", "RBDrv2", "RBC256"})),
                                             recorder.sinks()));
        QVERIFY(recorder.events.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestConfigure)
#include "test_configure.moc"
