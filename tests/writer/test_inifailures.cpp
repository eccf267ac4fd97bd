// SPDX-License-Identifier: GPL-3.0-or-later
// Writes that cannot be done: each throws Exception with the message the program expects, and
// leaves the directory exactly as it was (old content, no temporary file). Also what a
// successful write must keep of the file: its symbolic link, mode and owner.
#include "Exception.h"
#include "IniFile.h"
#include "WriterTestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace writertest;

namespace {

const QByteArray kOldContent = "; réglages\r\n[setup]\r\nwm=134\r\n";

QString failureText(const QString& fileName) {
    return "Impossible d'écrire dans " + fileName;
}

} // namespace

class TestIniFailures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void failure_data();
    void failure();
    void permissions_data();
    void permissions();
    void fileSizeLimitReached();
    void symlinkModeAndOwnerKept();

private:
    QTemporaryDir root_;
};

void TestIniFailures::initTestCase() {
    QVERIFY(root_.isValid());
    QDir dir(root_.path());
    QVERIFY(writeFile(dir.filePath("Quorbel.ini"), kOldContent));
    QVERIFY(writeFile(dir.filePath("Quor?bel.ini"), kOldContent)); // fine on Linux, not on Windows
    QVERIFY(dir.mkpath("dir.ini"));
    QVERIFY(dir.mkpath("prefix/dosdevices"));
    QVERIFY(dir.mkpath("prefix/drive_c/windows"));
    QVERIFY(writeFile(dir.filePath("prefix/drive_c/windows/quorbel.ini"), kOldContent));
    QVERIFY(QFile::link("../drive_c", dir.filePath("prefix/dosdevices/c:")));
    qputenv("WINEPREFIX", dir.filePath("prefix").toUtf8());
}

void TestIniFailures::failure_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("missing directory") << "%1/absent/Quorbel.ini";
    QTest::newRow("missing directory on a drive") << "C:\\Absent\\Quorbel.ini";
    QTest::newRow("directory in the file's place") << "%1/dir.ini";
    QTest::newRow("forbidden character") << "%1/Quor?bel.ini";
    QTest::newRow("forbidden character on a drive") << "C:\\Windows\\quor|bel.ini";
    QTest::newRow("control character") << "%1/Quor\tbel.ini";
    QTest::newRow("colon inside a name") << "C:\\Windows\\a:b\\quorbel.ini";
    QTest::newRow("name of dots only") << "C:\\Windows\\...\\quorbel.ini";
    QTest::newRow("drive not mapped") << "Q:\\Windows\\Quorbel.ini";
    QTest::newRow("drive root itself") << "C:\\";
}

void TestIniFailures::failure() {
    QFETCH(QString, path);
    path.replace("%1", root_.path());
    const auto before = snapshot(root_.path());
    try {
        TIniFile(path.toStdString()).WriteString("setup", "wm", "6");
        QFAIL("the write succeeded");
    } catch (const Exception& e) {
        QCOMPARE(QString::fromUtf8(e.what()), failureText(path));
    }
    QCOMPARE(snapshot(root_.path()), before);
}

void TestIniFailures::permissions_data() {
    QTest::addColumn<int>("directoryMode");
    QTest::addColumn<int>("fileMode"); // 0: no file
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("read-only file, closed directory") << 0755 << 0644 << false;
    QTest::newRow("read-only file, open directory") << 0777 << 0644 << false;
    QTest::newRow("no file, closed directory") << 0755 << 0 << false;
    QTest::newRow("writable file, closed directory: in place") << 0755 << 0666 << true;
    QTest::newRow("no file, open directory") << 0777 << 0 << true;
}

// Another user writes, through the helper program run without root's rights.
void TestIniFailures::permissions() {
    QFETCH(int, directoryMode);
    QFETCH(int, fileMode);
    QFETCH(bool, succeeds);
    if (geteuid() != 0) {
        QSKIP("needs root, to run the writer as the user nobody");
    }
    QTemporaryDir dir;
    QVERIFY(chmod(dir.path().toLocal8Bit().constData(), 0755) == 0);
    const QString helper = dir.filePath("writer_helper");
    QVERIFY(QFile::copy(WRITER_HELPER, helper));
    QVERIFY(chmod(helper.toLocal8Bit().constData(), 0755) == 0);
    QVERIFY(QDir(dir.path()).mkdir("jeux"));
    const QString games = dir.filePath("jeux");
    QVERIFY(chmod(games.toLocal8Bit().constData(), static_cast<mode_t>(directoryMode)) == 0);
    const QString file = games + "/Quorbel.ini";
    if (fileMode != 0) {
        QVERIFY(writeFile(file, kOldContent));
        QVERIFY(chmod(file.toLocal8Bit().constData(), static_cast<mode_t>(fileMode)) == 0);
    }
    const auto before = snapshot(games);

    QProcess process;
    process.start("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups", helper,
                              "write", file, "setup", "wm", "6"});
    QVERIFY(process.waitForFinished(20000));
    const QString output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();

    if (!succeeds) {
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(output, failureText(file));
        QCOMPARE(snapshot(games), before);
        return;
    }
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QDir(games).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"Quorbel.ini"});
    QVERIFY(readFile(file).endsWith("wm=6\r\n"));
    struct stat info {};
    QVERIFY(stat(file.toLocal8Bit().constData(), &info) == 0);
    if (fileMode != 0) {
        QCOMPARE(info.st_mode & 07777, static_cast<mode_t>(fileMode));
        QCOMPARE(info.st_uid, 0u); // rewritten in place: still root's file
    }
}

// A write that runs out of room (here: the file-size limit of the helper's process) fails
// without touching the file.
void TestIniFailures::fileSizeLimitReached() {
    QTemporaryDir dir;
    const QString file = dir.filePath("Quorbel.ini");
    QVERIFY(writeFile(file, kOldContent + QByteArray(3000, ';') + "\r\n"));
    const auto before = snapshot(dir.path());

    QProcess process;
    process.start(WRITER_HELPER,
                  {"write", file, "setup", "grmf", QString(2000, QChar('4')), "4096"});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), failureText(file));
    QCOMPARE(snapshot(dir.path()), before);
}

void TestIniFailures::symlinkModeAndOwnerKept() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("real"));
    const QString target = dir.filePath("real/quorbel.ini");
    const QString link = dir.filePath("Quorbel.ini");
    QVERIFY(writeFile(target, kOldContent));
    QVERIFY(chmod(target.toLocal8Bit().constData(), 0640) == 0);
    const bool root = geteuid() == 0;
    if (root) {
        QVERIFY(chown(target.toLocal8Bit().constData(), 65534, 65534) == 0);
    }
    QVERIFY(QFile::link("real/quorbel.ini", link));

    TIniFile(link.toStdString()).WriteString("setup", "grmf", "4");

    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QCOMPARE(readFile(target), kOldContent + "grmf=4\r\n");
    struct stat info {};
    QVERIFY(stat(target.toLocal8Bit().constData(), &info) == 0);
    QCOMPARE(info.st_mode & 07777, 0640u);
    if (root) {
        QCOMPARE(info.st_uid, 65534u);
        QCOMPARE(info.st_gid, 65534u);
    }
    QCOMPARE(QDir(dir.filePath("real")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"quorbel.ini"});
}

QTEST_GUILESS_MAIN(TestIniFailures)
#include "test_inifailures.moc"
