// SPDX-License-Identifier: GPL-3.0-or-later
// Where a Windows path lands: drives through the Wine prefix, names matched the way Wine
// matches them. Each row writes once and checks that exactly the expected file changed.
#include "Exception.h"
#include "IniFile.h"
#include "WinePrefixVariable.h"
#include "WriterTestSupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace writertest;

namespace {

const QByteArray kOldContent = "[setup]\r\nwm=134\r\n";
const QByteArray kNewContent = "[setup]\r\nwm=6\r\n";

} // namespace

class TestWinePath : public QObject {
    Q_OBJECT

private slots:
    void init();
    void landsIn_data();
    void landsIn();
    void defaultPrefixIsInHome();
    void winePrefixAsWineReadsIt_data();
    void winePrefixAsWineReadsIt();
    void prefixWineRefusesIsNoDrive();

private:
    std::unique_ptr<QTemporaryDir> root_;
};

// A prefix laid out as Wine makes it, with lower-case names on disk.
void TestWinePath::init() {
    root_ = std::make_unique<QTemporaryDir>();
    QDir dir(root_->path());
    for (const char* path :
         {"prefix/dosdevices", "prefix/drive_c/windows", "prefix/drive_c/Jeux", "elsewhere", "jeux",
          "F.E.A.R.", "Jeu ", "a:b", "Games/F.E.A.R.", "CAS", "Cas", "AC\\DC", "AC/DC",
          "pfx/p\\..\\..\\evil", "evil", "elsewhere/sub"})
        QVERIFY(dir.mkpath(path));
    QVERIFY(writeFile(dir.filePath("prefix/drive_c/windows/quorbel.ini"), kOldContent));
    QVERIFY(writeFile(dir.filePath("prefix/drive_c/Jeux/Setup.ini"), kOldContent));
    QVERIFY(writeFile(dir.filePath("prefix/drive_c/Jeux/setup.ini"), kOldContent));
    QVERIFY(writeFile(dir.filePath("prefix/quorbel.ini"), kOldContent)); // outside the drive
    QVERIFY(QFile::link("../drive_c", dir.filePath("prefix/dosdevices/c:")));
    QVERIFY(QFile::link(dir.filePath("elsewhere"), dir.filePath("prefix/dosdevices/d:")));
    QVERIFY(QFile::link(dir.filePath("elsewhere/sub"), dir.filePath("lien")));
    qputenv("WINEPREFIX", dir.filePath("prefix").toUtf8());
}

void TestWinePath::landsIn_data() {
    QTest::addColumn<QString>("typed");    // %1: the temporary directory
    QTest::addColumn<QString>("expected"); // the file that gets the key, under it

    const QString windowsIni = "prefix/drive_c/windows/quorbel.ini";
    QTest::newRow("default path") << "C:\\Windows\\Quorbel.ini" << windowsIni;
    QTest::newRow("any case, slashes") << "c:/WINDOWS/quorbel.INI" << windowsIni;
    QTest::newRow("empty names skipped") << "C:\\\\Windows\\\\Quorbel.ini" << windowsIni;
    QTest::newRow("trailing dots and spaces") << "C:\\Windows. .\\Quorbel.ini. " << windowsIni;
    QTest::newRow("dot and dot-dot") << "C:\\Jeux\\.\\..\\Windows\\Quorbel.ini" << windowsIni;
    QTest::newRow("dot-dot stops at the drive") << "C:\\..\\..\\quorbel.ini"
                                                << "prefix/drive_c/quorbel.ini";
    QTest::newRow("exact case first") << "C:\\jeux\\setup.ini"
                                      << "prefix/drive_c/Jeux/setup.ini";
    QTest::newRow("new file keeps typed case") << "C:\\WINDOWS\\Nouveau.INI"
                                               << "prefix/drive_c/windows/Nouveau.INI";
    QTest::newRow("other drive") << "D:\\Quorbel.ini"
                                 << "elsewhere/Quorbel.ini";
    QTest::newRow("path on this machine") << "%1/jeux\\Quorbel.ini"
                                          << "jeux/Quorbel.ini";
    QTest::newRow("path on this machine, any case") << "%1/JEUX/Quorbel.ini"
                                                    << "jeux/Quorbel.ini";
    // Only the exact device names are devices; two slashes start a path on this machine.
    QTest::newRow("names that only begin as devices") << "%1/jeux/COM10.ini"
                                                      << "jeux/COM10.ini";
    QTest::newRow("device name inside a longer name") << "%1/jeux/console.ini"
                                                      << "jeux/console.ini";
    QTest::newRow("device name after the dot") << "%1/jeux/quorbel.con"
                                               << "jeux/quorbel.con";
    QTest::newRow("two slashes") << "/%1/jeux/Quorbel.ini"
                                 << "jeux/Quorbel.ini";
    // A folder of this machine that exists is taken as it is, whatever Windows would make of its
    // name; the file's own name follows Windows' rules, as does a folder that is not there.
    QTest::newRow("folder of this machine, trailing dots") << "%1/F.E.A.R.\\Quorbel.ini"
                                                           << "F.E.A.R./Quorbel.ini";
    QTest::newRow("folder of this machine, trailing space") << "%1/Jeu /Quorbel.ini"
                                                            << "Jeu /Quorbel.ini";
    QTest::newRow("folder of this machine, colon") << "%1/a:b/Quorbel.ini"
                                                   << "a:b/Quorbel.ini";
    QTest::newRow("file name on this machine, trailing dot") << "%1/F.E.A.R./Quorbel.ini. "
                                                             << "F.E.A.R./Quorbel.ini";
    QTest::newRow("folder not there as typed") << "%1/jeux. /Quorbel.ini"
                                               << "jeux/Quorbel.ini";
    // Case comes before Windows' rules: the folders exist, in another case.
    QTest::newRow("folder of this machine, other case, trailing dots")
        << "%1/GAMES/F.E.A.R.\\Quorbel.ini"
        << "Games/F.E.A.R./Quorbel.ini";
    QTest::newRow("two cases of a folder, neither as typed") << "%1/cas/Quorbel.ini"
                                                             << "CAS/Quorbel.ini";
    // On this machine "\\" belongs to a folder's name; only the file's name follows one.
    QTest::newRow("backslash in a folder of this machine") << "%1/AC\\DC\\Quorbel.ini"
                                                           << "AC\\DC/Quorbel.ini";
    QTest::newRow("dot-dot inside a folder's name") << "%1/pfx/p\\..\\..\\evil\\Quorbel.ini"
                                                    << "pfx/p\\..\\..\\evil/Quorbel.ini";
    // The system climbs from where a link leads, as a listing of the disk did.
    QTest::newRow("dot-dot after a link") << "%1/lien/..\\Quorbel.ini"
                                          << "elsewhere/Quorbel.ini";
}

void TestWinePath::landsIn() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    typed.replace("%1", root_->path());
    auto wanted = snapshot(root_->path());
    wanted[expected] =
        wanted.contains(expected) ? wanted[expected].replace("134", "6") : kNewContent;

    TIniFile(typed.toStdString()).WriteString("setup", "wm", "6");

    QCOMPARE(snapshot(root_->path()), wanted);
}

void TestWinePath::defaultPrefixIsInHome() {
    const QByteArray home = qgetenv("HOME");
    qunsetenv("WINEPREFIX");
    qputenv("HOME", root_->filePath("home").toUtf8());
    QVERIFY(QDir(root_->path()).mkpath("home/.wine/dosdevices"));
    QVERIFY(QDir(root_->path()).mkpath("home/.wine/drive_c/windows"));
    QVERIFY(QFile::link("../drive_c", root_->filePath("home/.wine/dosdevices/c:")));

    TIniFile("C:\\Windows\\Quorbel.ini").WriteString("setup", "wm", "6");

    qputenv("HOME", home);
    QCOMPARE(readFile(root_->filePath("home/.wine/drive_c/windows/Quorbel.ini")), kNewContent);
}

// Wine takes WINEPREFIX as it stands and refuses any value but an absolute path (no shell has
// expanded a "~" left in it), where the writer once took it from the working directory.
void TestWinePath::winePrefixAsWineReadsIt_data() {
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("prefix"); // "-": none, Wine does not start
    QTest::newRow("unset: the home's .wine") << false << ""
                                             << "/home/joueur/.wine";
    QTest::newRow("absolute") << true << "/jeux/pfx"
                              << "/jeux/pfx";
    QTest::newRow("trailing slashes dropped") << true << "/jeux/pfx//"
                                              << "/jeux/pfx";
    QTest::newRow("the root") << true << "/"
                              << "/";
    QTest::newRow("empty") << true << ""
                           << "-";
    QTest::newRow("relative") << true << "jeux/pfx"
                              << "-";
    QTest::newRow("dot") << true << "./pfx"
                         << "-";
    QTest::newRow("tilde no shell expanded") << true << "~/jeux/pfx"
                                             << "-";
}

void TestWinePath::winePrefixAsWineReadsIt() {
    QFETCH(bool, set);
    QFETCH(QString, variable);
    QFETCH(QString, prefix);
    const QByteArray value = variable.toUtf8();
    const auto found = winpath::winePrefixOf(set ? value.constData() : nullptr, "/home/joueur");
    QCOMPARE(found ? QString::fromStdString(*found) : QStringLiteral("-"), prefix);
}

// A relative WINEPREFIX names no drive: the write fails, and nothing lands under the working
// directory.
void TestWinePath::prefixWineRefusesIsNoDrive() {
    qputenv("WINEPREFIX", "prefix");
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(root_->path()));
    const auto before = snapshot(root_->path());
    bool failed = false;
    try {
        TIniFile("C:\\Windows\\Quorbel.ini").WriteString("setup", "wm", "6");
    } catch (const Exception&) {
        failed = true;
    }
    QDir::setCurrent(previous);
    QVERIFY2(failed, "a key was written through a relative WINEPREFIX");
    QCOMPARE(snapshot(root_->path()), before);
}

QTEST_GUILESS_MAIN(TestWinePath)
#include "test_winepath.moc"
