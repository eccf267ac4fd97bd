// SPDX-License-Identifier: GPL-3.0-or-later
// Where the settings file goes in the places Windows virtualises for legacy programs: which path
// has a per-user copy, and which of the real file and the copy each write goes to.
#include "VirtualStore.h"

#include <QTest>

using virtualstore::Facts;
using virtualstore::Plan;
using virtualstore::RealWrite;

Q_DECLARE_METATYPE(Facts)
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
        QTest::addColumn<Facts>("facts");
        QTest::addColumn<Plan>("expected");

        const Plan error{};
        const Plan realOnly{.ok = true, .writeCopy = false, .seedCopy = false, .grantUsers = false};
        const Plan both{.ok = true, .writeCopy = true, .seedCopy = false, .grantUsers = false};
        const Plan copyOnly = both;
        const Plan seededCopy{.ok = true, .writeCopy = true, .seedCopy = true, .grantUsers = false};
        const Plan realGranted{
            .ok = true, .writeCopy = false, .seedCopy = false, .grantUsers = true};
        const Plan bothGranted{
            .ok = true, .writeCopy = true, .seedCopy = false, .grantUsers = true};
        const auto written = RealWrite::Written;
        const auto refused = RealWrite::Refused;
        const auto failed = RealWrite::Failed;
        // Allowed: the real file, and the copy too where a virtualised game would read it.
        QTest::newRow("allowed, no copy")
            << Facts{.virtualised = true, .real = written, .realExists = true} << realOnly;
        QTest::newRow("allowed, copy present: both")
            << Facts{.virtualised = true, .real = written, .copyExists = true, .realExists = true}
            << both;
        QTest::newRow("allowed outside the virtualised places")
            << Facts{.virtualised = false, .real = written, .realExists = true} << realOnly;
        // Refused: the copy, started from the real file when there is one.
        QTest::newRow("refused, no copy: seeded from the real file")
            << Facts{.virtualised = true, .real = refused, .realExists = true} << seededCopy;
        QTest::newRow("refused, no copy, no real file: a new copy")
            << Facts{.virtualised = true, .real = refused} << copyOnly;
        QTest::newRow("refused, copy present: the copy as it is")
            << Facts{.virtualised = true, .real = refused, .copyExists = true, .realExists = true}
            << copyOnly;
        QTest::newRow("refused outside the virtualised places: error")
            << Facts{.virtualised = false, .real = refused, .realExists = true} << error;
        // Any other failure is the user's to fix: no copy stands in for it.
        QTest::newRow("failed, virtualised: error")
            << Facts{.virtualised = true, .real = failed, .copyExists = true, .realExists = true}
            << error;
        QTest::newRow("failed outside: error")
            << Facts{.virtualised = false, .real = failed} << error;

        // otvdm's Windows directory under Program Files: otvdm reads only the real file, so no
        // copy is written, nor made, even where one exists.
        QTest::newRow("otvdm under Program Files, allowed, copy present: the real file only")
            << Facts{.virtualised = true,
                     .readByOtvdm = true,
                     .real = written,
                     .copyExists = true,
                     .realExists = true}
            << realOnly;
        QTest::newRow("otvdm under Program Files, refused: error")
            << Facts{.virtualised = true, .readByOtvdm = true, .real = refused, .realExists = true}
            << error;
        QTest::newRow("otvdm under Program Files, refused, copy present: error")
            << Facts{.virtualised = true,
                     .readByOtvdm = true,
                     .real = refused,
                     .copyExists = true,
                     .realExists = true}
            << error;
        QTest::newRow("otvdm elsewhere, refused: error")
            << Facts{.virtualised = false, .readByOtvdm = true, .real = refused} << error;
        QTest::newRow("otvdm under Program Files, elevated: the real file, granted")
            << Facts{.virtualised = true,
                     .readByOtvdm = true,
                     .elevated = true,
                     .real = written,
                     .realExists = true}
            << realGranted;

        // The Windows directory, elevated: the real file, the copy where it exists, then the
        // users' right on the real file unless it has it.
        QTest::newRow("elevated, without the users' right, no copy: granted")
            << Facts{.virtualised = true, .elevated = true, .real = written, .realExists = true}
            << realGranted;
        QTest::newRow("elevated, without the users' right, copy present: both, granted")
            << Facts{.virtualised = true,
                     .elevated = true,
                     .real = written,
                     .copyExists = true,
                     .realExists = true}
            << bothGranted;
        QTest::newRow("elevated, with the users' right, no copy: the real file")
            << Facts{.virtualised = true,
                     .elevated = true,
                     .usersMayWrite = true,
                     .real = written,
                     .realExists = true}
            << realOnly;
        QTest::newRow("elevated, with the users' right, copy present: both")
            << Facts{.virtualised = true,
                     .elevated = true,
                     .usersMayWrite = true,
                     .real = written,
                     .copyExists = true,
                     .realExists = true}
            << both;
        QTest::newRow("elevated, a new real file: granted")
            << Facts{.virtualised = true, .elevated = true, .real = written} << realGranted;
        QTest::newRow("elevated outside the protected places: nothing granted")
            << Facts{.virtualised = false, .elevated = true, .real = written, .realExists = true}
            << realOnly;
        QTest::newRow("elevated, refused all the same: the copy, nothing granted")
            << Facts{.virtualised = true,
                     .elevated = true,
                     .real = refused,
                     .copyExists = true,
                     .realExists = true}
            << copyOnly;
        // Not elevated: once the users may write the real file, the write is allowed and both
        // files get the value; without that right the copy alone (the rows above).
        QTest::newRow("not elevated, with the users' right, copy present: both")
            << Facts{.virtualised = true,
                     .usersMayWrite = true,
                     .real = written,
                     .copyExists = true,
                     .realExists = true}
            << both;
        QTest::newRow("not elevated, with the users' right, no copy: the real file")
            << Facts{.virtualised = true,
                     .usersMayWrite = true,
                     .real = written,
                     .realExists = true}
            << realOnly;
        QTest::newRow("not elevated, without the users' right, copy present: the copy")
            << Facts{.virtualised = true, .real = refused, .copyExists = true, .realExists = true}
            << copyOnly;
    }
    void plan() {
        QFETCH(Facts, facts);
        QFETCH(Plan, expected);
        const Plan got = virtualstore::plan(facts);
        QCOMPARE(got.ok, expected.ok);
        QCOMPARE(got.writeCopy, expected.writeCopy);
        QCOMPARE(got.seedCopy, expected.seedCopy);
        QCOMPARE(got.grantUsers, expected.grantUsers);
    }
};

QTEST_GUILESS_MAIN(TestVirtualStore)
#include "test_virtualstore.moc"
