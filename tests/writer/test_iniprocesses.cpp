// SPDX-License-Identifier: GPL-3.0-or-later
// The writer under other processes: one killed in the middle of its writes, and two writing
// the same file at once. The writers are the helper program, each in its own process.
#include "IniFile.h"
#include "WriterTestSupport.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <sys/stat.h>

using namespace writertest;

class TestIniProcesses : public QObject {
    Q_OBJECT

private slots:
    void killedWriterLeavesOldOrNewFile();
    void concurrentWritersLoseNoKey();
};

namespace {

ino_t inode(const QString& path) {
    struct stat info {};
    return stat(path.toLocal8Bit().constData(), &info) == 0 ? info.st_ino : 0;
}

// About 1 MB, with [setup] in the middle.
QByteArray largeFile(qint64 wm) {
    QByteArray half;
    for (int i = 0; half.size() < 512 * 1024; ++i) {
        half += "cle" + QByteArray::number(i) + "=valeur de remplissage\r\n";
    }
    return "[avant]\r\n" + half + "[setup]\r\nwm=" + QByteArray::number(wm) + "\r\n[apres]\r\n" +
           half;
}

} // namespace

void TestIniProcesses::killedWriterLeavesOldOrNewFile() {
    QTemporaryDir dir;
    const QString file = dir.filePath("Quorbel.ini");
    QVERIFY(writeFile(file, largeFile(0)));
    const QRegularExpression wmLine("\r\n\\[setup\\]\r\nwm=(\\d+)\r\n");
    qint64 lastValue = 0;
    for (int round = 0; round < 15; ++round) {
        const ino_t inodeBefore = inode(file);
        QProcess writer;
        writer.start(WRITER_HELPER, {"loop", file});
        QVERIFY(writer.waitForStarted());
        // The kill comes at a random time once the writer has replaced the file at least
        // once, however slowly it starts (a loaded machine, a sanitized build).
        QVERIFY(QTest::qWaitFor([&] { return inode(file) != inodeBefore; }, 10000));
        QThread::msleep(QRandomGenerator::global()->bounded(60u));
        writer.kill();
        QVERIFY(writer.waitForFinished());

        const QByteArray content = readFile(file);
        const auto match = wmLine.match(QString::fromLatin1(content));
        QVERIFY2(match.hasMatch(), "no wm in [setup] after the kill");
        lastValue = match.captured(1).toLongLong();
        QCOMPARE(content, largeFile(lastValue)); // byte for byte one whole version
    }
    QVERIFY2(lastValue > 0, "the writer never completed a write: the kills came too early");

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

QTEST_GUILESS_MAIN(TestIniProcesses)
#include "test_iniprocesses.moc"
