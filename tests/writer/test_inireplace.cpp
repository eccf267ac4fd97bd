// SPDX-License-Identifier: GPL-3.0-or-later
// How a write replaces the file: a new file is written beside it and renamed over it, so that a
// reader never sees a half-written file; a write that fails at any step is reported and leaves
// the old file and no temporary file; the temporary file's name fits wherever the file's does.
#include "IniFile.h"
#include "WriterTestSupport.h"

#include <fcntl.h>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using namespace writertest;

namespace {

const QByteArray kOldContent = "; réglages\r\n[setup]\r\nwm=134\r\ngrmode=1\r\n";

} // namespace

class TestIniReplace : public QObject {
    Q_OBJECT

private slots:
    void readerKeepsTheOldFileWhole();
    void failedStepLeavesTheOldFile_data();
    void failedStepLeavesTheOldFile();
    void longFileNames_data();
    void longFileNames();
};

// A reader that opened the file before the write goes on reading the old bytes, all of them:
// the write made a new file, it did not rewrite the old one.
void TestIniReplace::readerKeepsTheOldFileWhole() {
    QTemporaryDir dir;
    const QString file = dir.filePath("Quorbel.ini");
    QVERIFY(writeFile(file, kOldContent));
    const int reader = open(file.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(reader >= 0);
    struct stat before {};
    QVERIFY(fstat(reader, &before) == 0);

    TIniFile(file.toStdString()).WriteString("setup", "wm", "6");

    QByteArray seen(4096, '\0');
    const ssize_t got = pread(reader, seen.data(), static_cast<size_t>(seen.size()), 0);
    close(reader);
    QVERIFY(got >= 0);
    seen.truncate(static_cast<qsizetype>(got));
    QCOMPARE(seen, kOldContent);
    QCOMPARE(readFile(file), QByteArray("; réglages\r\n[setup]\r\nwm=6\r\ngrmode=1\r\n"));
    struct stat after {};
    QVERIFY(stat(file.toLocal8Bit().constData(), &after) == 0);
    QVERIFY(after.st_ino != before.st_ino);
}

void TestIniReplace::failedStepLeavesTheOldFile_data() {
    QTest::addColumn<QString>("syscalls");
    QTest::addColumn<QString>("error");
    QTest::newRow("writing the new file") << "pwrite64"
                                          << "ENOSPC";
    QTest::newRow("flushing the new file to the disk") << "fsync"
                                                       << "EIO";
    QTest::newRow("renaming it over the old one") << "rename,renameat,renameat2"
                                                  << "EIO";
}

// The writer runs in its own process under strace, which makes the first call of one system
// call fail. The directory is writable, so this is the usual path: temporary file and rename.
void TestIniReplace::failedStepLeavesTheOldFile() {
    QFETCH(QString, syscalls);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString file = dir.filePath("Quorbel.ini");
    QVERIFY(writeFile(file, kOldContent));
    const auto before = snapshot(dir.path());

    QProcess process;
    // LeakSanitizer cannot run under a tracer; the sanitized suite's other tests check leaks.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString asan = environment.value("ASAN_OPTIONS");
    environment.insert("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
    process.setProcessEnvironment(environment);
    process.start("strace", {"-f", "-qq", "-o", "/dev/null", "-e", "trace=" + syscalls, "-e",
                             "inject=" + syscalls + ":error=" + error + ":when=1", WRITER_HELPER,
                             "write", file, "setup", "wm", "6"});
    QVERIFY2(process.waitForFinished(20000), qPrintable(process.errorString()));
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
             "Impossible d'écrire dans " + file);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(snapshot(dir.path()), before);
}

void TestIniReplace::longFileNames_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("exists");
    QTest::newRow("new file, 239 bytes") << 239 << false;
    QTest::newRow("new file, 247 bytes") << 247 << false;
    QTest::newRow("new file, 255 bytes, the longest name") << 255 << false;
    QTest::newRow("existing file, 255 bytes") << 255 << true;
}

void TestIniReplace::longFileNames() {
    QFETCH(int, length);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    const QString name = QString(length - 4, QChar('q')) + ".ini";
    const QString file = dir.filePath(name);
    if (exists)
        QVERIFY(writeFile(file, kOldContent));

    try {
        TIniFile(file.toStdString()).WriteString("setup", "wm", "6");
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }

    QCOMPARE(readFile(file), exists ? QByteArray("; réglages\r\n[setup]\r\nwm=6\r\ngrmode=1\r\n")
                                    : QByteArray("[setup]\r\nwm=6\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{name});
}

QTEST_GUILESS_MAIN(TestIniReplace)
#include "test_inireplace.moc"
