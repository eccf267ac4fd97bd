// SPDX-License-Identifier: GPL-3.0-or-later
// Writes that cannot be done: each throws Exception with the message the program expects, and
// leaves the directory exactly as it was (old content, no temporary file). Also what a
// successful write must keep of the file: its symbolic link, mode and owner.
#include "AtomicFile.h"
#include "Exception.h"
#include "IniFile.h"
#include "WriterTestSupport.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>

using namespace writertest;

namespace {

const QByteArray kOldContent = "; réglages\r\n[setup]\r\nwm=134\r\n";

enum FileState { NoFile, ReadOnly, Writable, NobodyWrites };

QString failureText(const QString& fileName) {
    return "Impossible d'écrire dans " + fileName;
}

// Someone else at work between the writer's read and its replacement of the file: the file's
// owner putting something else in the file's place, or the game (or Wine), which take no lock,
// writing the file itself, or making it where there was none.
enum Meddling { FifoInPlace, OtherFileInPlace, Grown, RewrittenSameSize, TimesPutBack, Made };
Meddling meddling = FifoInPlace;
const QByteArray kGrownContent = kOldContent + "grmode=1\r\n";
const QByteArray kOtherContent = "; réglages\r\n[setup]\r\nwm=999\r\n"; // kOldContent's size

void meddle(const std::string& path) {
    const QString file = QFile::decodeName(path.c_str());
    struct stat read {};
    if (meddling == Made) {
        writeFile(file, kOtherContent);
        return;
    }
    if (stat(path.c_str(), &read) != 0)
        return;
    // Past the tick of the file system's clock in which the writer read the file.
    if (meddling == RewrittenSameSize || meddling == TimesPutBack)
        QThread::msleep(30);
    switch (meddling) {
    case FifoInPlace:
        if (unlink(path.c_str()) == 0)
            mkfifo(path.c_str(), 0666);
        break;
    case OtherFileInPlace:
        if (unlink(path.c_str()) == 0)
            writeFile(file, kOtherContent);
        break;
    case Grown:
        writeFile(file, kGrownContent);
        break;
    case RewrittenSameSize:
    case TimesPutBack:
        writeFile(file, kOtherContent);
        break;
    case Made:
        break;
    }
    if (meddling == TimesPutBack) {
        const timespec times[2] = {read.st_atim, read.st_mtim};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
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
    void settingsFileSize_data();
    void settingsFileSize();
    void memoryRunsOut();
    void fileMeddledWithBeforeItIsReplaced_data();
    void fileMeddledWithBeforeItIsReplaced();
    void directoryFlushFailingAfterTheRename_data();
    void directoryFlushFailingAfterTheRename();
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
    // What Windows takes for a network share or a device is no file here either.
    QTest::newRow("network path") << "\\\\%1\\Quorbel.ini";
    QTest::newRow("device namespace") << "\\\\.\\%1\\Quorbel.ini";
    QTest::newRow("device name") << "%1/CON";
    QTest::newRow("device name, any case, extension") << "%1/nul.ini";
    QTest::newRow("device name, blank before the extension") << "%1/Aux .ini";
    QTest::newRow("numbered device name") << "%1/com1.ini";
    QTest::newRow("numbered device name, last number") << "%1/LPT9";
    QTest::newRow("device name on a drive") << "C:\\Windows\\PRN.ini";
    QTest::newRow("device name in a folder of this machine") << "%1/dir.ini/CON.ini";
    QTest::newRow("forbidden character in a folder not there") << "%1/a<b/Quorbel.ini";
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
    QTest::addColumn<bool>("directoryWritable");
    QTest::addColumn<FileState>("fileState");
    QTest::addColumn<bool>("byOwner"); // the file's owner writes, not another user
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("read-only file, closed directory") << false << ReadOnly << false << false;
    QTest::newRow("read-only file, open directory") << true << ReadOnly << false << false;
    QTest::newRow("no file, closed directory") << false << NoFile << false << false;
    QTest::newRow("writable file, closed directory: in place")
        << false << Writable << false << true;
    QTest::newRow("no file, open directory") << true << NoFile << false << true;
    // Windows refuses a read-only file to everyone; here that includes root.
    QTest::newRow("file nobody may write, written by its owner")
        << true << NobodyWrites << true << false;
}

// Run as root, the test writes through the helper program as the user nobody, for whom the
// files and directories are other users'; run as a normal user, it writes directly, with the
// same rights shaped by the owner's permission bits.
void TestIniFailures::permissions() {
    QFETCH(bool, directoryWritable);
    QFETCH(FileState, fileState);
    QFETCH(bool, byOwner);
    QFETCH(bool, succeeds);
    const bool asNobody = geteuid() == 0 && !byOwner;
    const mode_t directoryMode =
        asNobody ? (directoryWritable ? 0777 : 0755) : (directoryWritable ? 0755 : 0555);
    const mode_t fileMode = fileState == NobodyWrites ? 0444
                            : asNobody                ? (fileState == Writable ? 0666 : 0644)
                                                      : (fileState == Writable ? 0644 : 0444);

    QTemporaryDir dir;
    QVERIFY(chmod(dir.path().toLocal8Bit().constData(), 0755) == 0);
    const QString helper = dir.filePath("writer_helper");
    QVERIFY(QFile::copy(WRITER_HELPER, helper));
    QVERIFY(chmod(helper.toLocal8Bit().constData(), 0755) == 0);
    QVERIFY(QDir(dir.path()).mkdir("jeux"));
    const QString games = dir.filePath("jeux");
    const QString file = games + "/Quorbel.ini";
    if (fileState != NoFile) {
        QVERIFY(writeFile(file, kOldContent));
        QVERIFY(chmod(file.toLocal8Bit().constData(), fileMode) == 0);
    }
    QVERIFY(chmod(games.toLocal8Bit().constData(), directoryMode) == 0);
    // Opened again at the end, so that the temporary directory can go.
    const auto reopen = qScopeGuard([&] { chmod(games.toLocal8Bit().constData(), 0755); });
    struct stat old {};
    const bool existed = stat(file.toLocal8Bit().constData(), &old) == 0;
    const auto before = snapshot(games);

    QProcess process;
    const QStringList write{"write", file, "setup", "wm", "6"};
    if (asNobody) {
        process.start("setpriv",
                      QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", helper} +
                          write);
    } else {
        process.start(helper, write);
    }
    QVERIFY(process.waitForFinished(20000));
    const QString output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();

    if (!succeeds) {
        QCOMPARE(output, failureText(file));
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(snapshot(games), before);
        return;
    }
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QDir(games).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"Quorbel.ini"});
    QVERIFY(readFile(file).endsWith("wm=6\r\n"));
    struct stat info {};
    QVERIFY(stat(file.toLocal8Bit().constData(), &info) == 0);
    if (existed) { // rewritten in place: the same file, still its owner's, with its mode
        QCOMPARE(info.st_ino, old.st_ino);
        QCOMPARE(info.st_uid, old.st_uid);
        QCOMPARE(info.st_mode & 07777, fileMode);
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

void TestIniFailures::settingsFileSize_data() {
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("at the cap") << qsizetype(atomicfile::kMaxFileSize) << true;
    QTest::newRow("one byte over the cap") << qsizetype(atomicfile::kMaxFileSize + 1) << false;
}

// A settings file is a few kilobytes: a huge one is refused, not read whole into memory.
void TestIniFailures::settingsFileSize() {
    QFETCH(qsizetype, size);
    QFETCH(bool, succeeds);
    QTemporaryDir dir;
    const QString file = dir.filePath("Quorbel.ini");
    const QByteArray setup = "\r\n[setup]\r\nwm=134\r\n";
    QByteArray content(size - setup.size(), ';'); // one long comment line
    content += setup;
    QVERIFY(writeFile(file, content));

    try {
        TIniFile(file.toStdString()).WriteString("setup", "wm", "6");
        QVERIFY2(succeeds, "a file over the cap was written");
        content.chop(5); // "134\r\n"
        QVERIFY(readFile(file) == content + "6\r\n");
    } catch (const Exception& e) {
        QVERIFY2(!succeeds, e.what());
        QCOMPARE(QString::fromUtf8(e.what()), failureText(file));
        QVERIFY(readFile(file) == content);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"Quorbel.ini"});
}

// Memory running out while the file is read is a failed write like any other, in French.
void TestIniFailures::memoryRunsOut() {
    QTemporaryDir dir;
    const QString file = dir.filePath("Quorbel.ini");
    QVERIFY(writeFile(file, kOldContent + QByteArray(1024 * 1024, ';') + "\r\n"));
    const auto before = snapshot(dir.path());

    QProcess process;
    process.start(WRITER_HELPER, {"short", file, "setup", "wm", "6", "65536"});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), failureText(file));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(snapshot(dir.path()), before);
}

void TestIniFailures::fileMeddledWithBeforeItIsReplaced_data() {
    QTest::addColumn<int>("what");
    QTest::addColumn<bool>("inPlace");    // a second link makes the write go in place
    QTest::addColumn<QByteArray>("left"); // what the other writer left, kept as it is
    for (const bool inPlace : {true, false}) {
        const auto row = [&](const char* tag, Meddling what, const QByteArray& left) {
            QTest::addRow("%s: %s", inPlace ? "in place" : "by rename", tag)
                << int(what) << inPlace << left;
        };
        row("a FIFO nobody reads in its place", FifoInPlace, QByteArray());
        row("another file in its place", OtherFileInPlace, kOtherContent);
        row("the file grown", Grown, kGrownContent);
        row("the file rewritten, same size", RewrittenSameSize, kOtherContent);
        row("rewritten, modification time put back", TimesPutBack, kOtherContent);
    }
    QTest::newRow("by rename: the file made where there was none")
        << int(Made) << false << kOtherContent;
}

// Whatever happened to the file since it was read, the write is refused at once, in French (the
// test's timeout catches one that waits on the FIFO), and touches nothing: what the other writer
// left stays as it left it.
void TestIniFailures::fileMeddledWithBeforeItIsReplaced() {
    QFETCH(int, what);
    QFETCH(bool, inPlace);
    QFETCH(QByteArray, left);
    QTemporaryDir dir;
    const QString file = dir.filePath("Quorbel.ini");
    const QString otherName = dir.filePath("autre-nom.ini");
    if (what != Made)
        QVERIFY(writeFile(file, kOldContent));
    if (inPlace)
        QVERIFY(link(QFile::encodeName(file).constData(),
                     QFile::encodeName(otherName).constData()) == 0);
    meddling = Meddling(what);
    atomicfile::testing::beforeReplace = meddle;
    const auto unhook = qScopeGuard([] { atomicfile::testing::beforeReplace = nullptr; });

    try {
        TIniFile(file.toStdString()).WriteString("setup", "wm", "6");
        QFAIL("the write succeeded");
    } catch (const Exception& e) {
        QCOMPARE(QString::fromUtf8(e.what()), failureText(file));
    }

    struct stat info {};
    QVERIFY(lstat(QFile::encodeName(file).constData(), &info) == 0);
    if (what == FifoInPlace)
        QVERIFY2(S_ISFIFO(info.st_mode), "no FIFO in the file's place");
    else
        QCOMPARE(readFile(file), left);
    QStringList entries{"Quorbel.ini"};
    if (inPlace) {
        // The other link is the file read: replaced, it keeps the old content; written to, it
        // holds the other writer's.
        const bool replaced = what == FifoInPlace || what == OtherFileInPlace;
        QCOMPARE(readFile(otherName), replaced ? kOldContent : left);
        entries.prepend("autre-nom.ini");
    }
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             entries);
}

void TestIniFailures::directoryFlushFailingAfterTheRename_data() {
    QTest::addColumn<QByteArray>("old"); // "" for no file yet
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("file replaced")
        << kOldContent << QByteArray("; réglages\r\n[setup]\r\nwm=6\r\n");
    QTest::newRow("new file") << QByteArray() << QByteArray("[setup]\r\nwm=6\r\n");
}

// Once the new file is renamed into place, the key is written and the old content gone: a
// directory that cannot be flushed then is said on stderr, but is no failed write (which would
// show the error box and abandon the keys still to write).
void TestIniFailures::directoryFlushFailingAfterTheRename() {
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, written);
    QTemporaryDir dir;
    const QString file = dir.filePath("Quorbel.ini");
    if (!old.isEmpty())
        QVERIFY(writeFile(file, old));
    atomicfile::testing::directorySyncError = EIO;
    const auto unhook = qScopeGuard([] { atomicfile::testing::directorySyncError = 0; });

    QTemporaryFile said;
    QVERIFY(said.open());
    const int stderrBefore = dup(STDERR_FILENO);
    QVERIFY(stderrBefore >= 0);
    QVERIFY(dup2(said.handle(), STDERR_FILENO) >= 0);
    QString failure;
    try {
        TIniFile(file.toStdString()).WriteString("setup", "wm", "6");
    } catch (const Exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    dup2(stderrBefore, STDERR_FILENO);
    close(stderrBefore);

    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(readFile(file), written);
    said.seek(0);
    const QString message = QString::fromUtf8(said.readAll());
    QVERIFY2(message.contains(file) && message.contains(QString::fromUtf8(strerror(EIO))),
             qPrintable("stderr: " + message));
}

void TestIniFailures::symlinkModeAndOwnerKept() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("real"));
    const QString target = dir.filePath("real/quorbel.ini");
    const QString link = dir.filePath("Quorbel.ini");
    QVERIFY(writeFile(target, kOldContent));
    QVERIFY(chmod(target.toLocal8Bit().constData(), 0640) == 0);
    const bool root = geteuid() == 0;
    if (root)
        QVERIFY(chown(target.toLocal8Bit().constData(), 65534, 65534) == 0);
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
