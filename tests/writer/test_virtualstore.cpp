// SPDX-License-Identifier: GPL-3.0-or-later
// Where the settings file goes in the places Windows virtualises for legacy programs: which path
// has a per-user copy, and which of the real file and the copy each write goes to.
#include "VirtualStore.h"

#include <QTest>

using virtualstore::Facts;
using virtualstore::Plan;
using virtualstore::RealWrite;

Q_DECLARE_METATYPE(RealWrite)
Q_DECLARE_METATYPE(Plan)

namespace {

const std::vector<std::string> kVirtualised = {"C:\\Windows", "C:\\Program Files",
                                               "C:\\Program Files (x86)", "C:\\ProgramData"};
const char* kLocalAppData = "C:\\Users\\joueur\\AppData\\Local";

} // namespace

class TestVirtualStore : public QObject {
    Q_OBJECT

private slots:
    void copyPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("copy"); // empty: no copy

        const QString store = QStringLiteral("C:\\Users\\joueur\\AppData\\Local\\VirtualStore");
        QTest::newRow("the Windows directory")
            << "C:\\Windows\\Quorbel.ini" << store + "\\Windows\\Quorbel.ini";
        QTest::newRow("a game in Program Files (x86)")
            << "C:\\Program Files (x86)\\Jeu\\Quorbel.ini"
            << store + "\\Program Files (x86)\\Jeu\\Quorbel.ini";
        QTest::newRow("ProgramData") << "C:\\ProgramData\\Quorbel\\Quorbel.ini"
                                     << store + "\\ProgramData\\Quorbel\\Quorbel.ini";
        QTest::newRow("case, doubled and forward separators")
            << "c:/WINDOWS\\\\Quorbel.ini" << store + "\\WINDOWS\\Quorbel.ini";
        QTest::newRow("a folder inside the Windows directory")
            << "C:\\Windows\\Jeux\\Quorbel.ini" << store + "\\Windows\\Jeux\\Quorbel.ini";
        QTest::newRow("a folder whose name only starts like one") << "C:\\WindowsJeux\\Quorbel.ini"
                                                                  << "";
        QTest::newRow("a folder of the user's") << "C:\\Jeux\\Quorbel.ini"
                                                << "";
        QTest::newRow("another drive") << "D:\\Windows\\Quorbel.ini"
                                       << "";
        QTest::newRow("the drive's root") << "C:\\Quorbel.ini"
                                          << "";
        QTest::newRow("a network path") << "\\\\serveur\\Windows\\Quorbel.ini"
                                        << "";
        QTest::newRow("no drive") << "Windows\\Quorbel.ini"
                                  << "";
    }
    void copyPath() {
        QFETCH(QString, path);
        QFETCH(QString, copy);
        const auto found = virtualstore::copyPath(path.toStdString(), kVirtualised, kLocalAppData);
        QCOMPARE(found ? QString::fromStdString(*found) : QString(), copy);
    }

    void noCopyWithoutTheUsersFolder() {
        QVERIFY(!virtualstore::copyPath("C:\\Windows\\Quorbel.ini", kVirtualised, ""));
    }

    void plan_data() {
        QTest::addColumn<bool>("virtualised");
        QTest::addColumn<RealWrite>("real");
        QTest::addColumn<bool>("copyExists");
        QTest::addColumn<bool>("realExists");
        QTest::addColumn<Plan>("expected");

        const Plan error{};
        const Plan realOnly{.ok = true, .writeCopy = false, .seedCopy = false};
        const Plan both{.ok = true, .writeCopy = true, .seedCopy = false};
        const Plan copyOnly = both;
        const Plan seededCopy{.ok = true, .writeCopy = true, .seedCopy = true};
        // Allowed: the real file, and the copy too where a virtualised game would read it.
        QTest::newRow("allowed, no copy")
            << true << RealWrite::Written << false << true << realOnly;
        QTest::newRow("allowed, copy present: both")
            << true << RealWrite::Written << true << true << both;
        QTest::newRow("allowed outside the virtualised places")
            << false << RealWrite::Written << false << true << realOnly;
        // Refused: the copy, started from the real file when there is one.
        QTest::newRow("refused, no copy: seeded from the real file")
            << true << RealWrite::Refused << false << true << seededCopy;
        QTest::newRow("refused, no copy, no real file: a new copy")
            << true << RealWrite::Refused << false << false << copyOnly;
        QTest::newRow("refused, copy present: the copy as it is")
            << true << RealWrite::Refused << true << true << copyOnly;
        QTest::newRow("refused outside the virtualised places: error")
            << false << RealWrite::Refused << false << true << error;
        // Any other failure is the user's to fix: no copy stands in for it.
        QTest::newRow("failed, virtualised: error")
            << true << RealWrite::Failed << true << true << error;
        QTest::newRow("failed outside: error")
            << false << RealWrite::Failed << false << false << error;
    }
    void plan() {
        QFETCH(bool, virtualised);
        QFETCH(RealWrite, real);
        QFETCH(bool, copyExists);
        QFETCH(bool, realExists);
        QFETCH(Plan, expected);
        const Plan got = virtualstore::plan({.virtualised = virtualised,
                                             .real = real,
                                             .copyExists = copyExists,
                                             .realExists = realExists});
        QCOMPARE(got.ok, expected.ok);
        QCOMPARE(got.writeCopy, expected.writeCopy);
        QCOMPARE(got.seedCopy, expected.seedCopy);
    }
};

QTEST_GUILESS_MAIN(TestVirtualStore)
#include "test_virtualstore.moc"
