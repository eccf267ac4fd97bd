// SPDX-License-Identifier: GPL-3.0-or-later
// The writer under other processes: one killed in the middle of its writes, two writing the
// same file at once, and one holding the lock. The writers are the helper program, each in its
// own process.
#include "IniFile.h"
#include "WriterTestSupport.h"

#include <fcntl.h>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace writertest;

class TestIniProcesses : public QObject {
    Q_OBJECT

private slots:
    void killedWriterLeavesOldOrNewFile_data();
    void killedWriterLeavesOldOrNewFile();
    void concurrentWritersLoseNoKey();
    void anotherWritersLock_data();
    void anotherWritersLock();
};

namespace {

// Whether process `pid` has `directory` open.
bool holdsOpen(qint64 pid, const QString& directory) {
    const QString fds = QString("/proc/%1/fd").arg(pid);
    for (const QString& fd :
         QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(fds + "/" + fd) == directory)
            return true;
    return false;
}

// About 1 MB, with [setup] in the middle.
QByteArray largeFile(qint64 wm) {
    QByteArray half;
    for (int i = 0; half.size() < 512 * 1024; ++i)
        half += "cle" + QByteArray::number(i) + "=valeur de remplissage\r\n";
    return "[avant]\r\n" + half + "[setup]\r\nwm=" + QByteArray::number(wm) + "\r\n[apres]\r\n" +
           half;
}

} // namespace

void TestIniProcesses::killedWriterLeavesOldOrNewFile_data() {
    // The writer sets wm to 1, 2, 3... and is killed as it enters the given call for the given
    // time. Each write locks, gives the new file its owner and mode, writes it in three pieces,
    // flushes it, renames it over the file and flushes the directory.
    QTest::addColumn<QString>("syscall");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<int>("version"); // the wm the file holds after the kill
    QTest::newRow("locking for the first write") << "flock" << 1 << 0;
    QTest::newRow("giving the new file its owner") << "fchown" << 1 << 0;
    QTest::newRow("writing the first piece") << "pwrite64" << 1 << 0;
    QTest::newRow("writing the third write's middle") << "pwrite64" << 8 << 2;
    QTest::newRow("flushing the new file") << "fsync" << 1 << 0;
    QTest::newRow("renaming the first write") << "renameat,renameat2" << 1 << 0;
    QTest::newRow("flushing the directory after the first rename") << "fsync" << 2 << 1;
    QTest::newRow("locking for the fourth write") << "flock" << 4 << 3;
    QTest::newRow("renaming the fifth write") << "renameat,renameat2" << 5 << 4;
}

// strace kills the writer at a fixed point, so that a failing row replays exactly.
void TestIniProcesses::killedWriterLeavesOldOrNewFile() {
    QFETCH(QString, syscall);
    QFETCH(int, occurrence);
    QFETCH(int, version);
    QTemporaryDir dir;
    const QString file = dir.filePath("Quorbel.ini");
    QVERIFY(writeFile(file, largeFile(0)));

    QProcess writer;
    // LeakSanitizer cannot run under a tracer; the sanitized suite's other tests check leaks.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString asan = environment.value("ASAN_OPTIONS");
    environment.insert("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
    writer.setProcessEnvironment(environment);
    writer.start("strace", {"-f", "-qq", "-o", "/dev/null", "-e", "trace=" + syscall, "-e",
                            QString("inject=%1:signal=KILL:when=%2").arg(syscall).arg(occurrence),
                            WRITER_HELPER, "loop", file});
    QVERIFY2(writer.waitForFinished(30000), "the writer was not killed");
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit); // strace dies of the writer's signal

    const QByteArray content = readFile(file);
    QVERIFY2(content == largeFile(version),
             qPrintable("not version " + QString::number(version) + " byte for byte"));

    // A temporary file of a killed write goes away at the next write.
    TIniFile(file.toStdString()).WriteString("setup", "wm", "1");
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"Quorbel.ini"});
}

void TestIniProcesses::concurrentWritersLoseNoKey() {
    QTemporaryDir dir;
    const QString file = dir.filePath("Quorbel.ini");
    QVERIFY(writeFile(file, "[setup]\r\n"));
    const int count = 40;
    QProcess first;
    QProcess second;
    first.start(WRITER_HELPER, {"keys", file, "a", QString::number(count)});
    second.start(WRITER_HELPER, {"keys", file, "b", QString::number(count)});
    QVERIFY(first.waitForFinished(30000));
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);

    const QByteArray content = readFile(file);
    QCOMPARE(content.count("\r\n"), 1 + 2 * count);
    for (int i = 0; i < count; ++i) {
        for (const QByteArray prefix : {"a", "b"}) {
            const QByteArray line = "\r\n" + prefix + QByteArray::number(i) + "=";
            QVERIFY2(content.contains(line + QByteArray::number(i) + "\r\n"), line.constData());
        }
    }
}

void TestIniProcesses::anotherWritersLock_data() {
    QTest::addColumn<bool>("released");
    QTest::newRow("held throughout: the write gives up") << false;
    QTest::newRow("released while the writer waits: the write goes through") << true;
}

// Any user who may open the directory may lock it: the writer waits a while for the lock, then
// fails as any failed write does, instead of waiting for good.
void TestIniProcesses::anotherWritersLock() {
    QFETCH(bool, released);
    QTemporaryDir dir;
    const QString file = dir.filePath("Quorbel.ini");
    QVERIFY(writeFile(file, "[setup]\r\nwm=134\r\n"));
    int lock = open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(lock >= 0);
    QVERIFY(flock(lock, LOCK_EX) == 0);
    const auto unlock = qScopeGuard([&] {
        if (lock >= 0)
            close(lock);
    });

    QProcess writer;
    writer.start(WRITER_HELPER, {"write", file, "setup", "wm", "6"});
    QVERIFY(writer.waitForStarted());
    if (released) {
        // Released once the writer has the directory open, and a little later, so that it finds
        // the lock taken.
        QTRY_VERIFY_WITH_TIMEOUT(holdsOpen(writer.processId(), dir.path()), 10000);
        QTest::qWait(200);
        close(lock);
        lock = -1;
    }
    QVERIFY2(writer.waitForFinished(20000), "the writer still waits for the lock");
    QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
    const QString output = QString::fromUtf8(writer.readAllStandardOutput()).trimmed();
    if (released) {
        QCOMPARE(output, QString());
        QCOMPARE(writer.exitCode(), 0);
        QCOMPARE(readFile(file), QByteArray("[setup]\r\nwm=6\r\n"));
    } else {
        QCOMPARE(output, "Impossible d'écrire dans " + file);
        QCOMPARE(writer.exitCode(), 1);
        QCOMPARE(readFile(file), QByteArray("[setup]\r\nwm=134\r\n"));
    }
}

QTEST_GUILESS_MAIN(TestIniProcesses)
#include "test_iniprocesses.moc"
