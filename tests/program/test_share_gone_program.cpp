// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program over a real share that goes away while mounted (a FUSE file system): the
// directory field's list, opened a second time after the share went away, waits for it once and
// shows every other prefix; the program closed while that search waits on the share ends at
// once, with its status, and runs nothing after main, though its thread stays in the kernel.
#include "FadingShare.h"
#include "FixtureHome.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

namespace {

constexpr int kPatienceMs = 2000;

// The program's main thread has ended: the process is gone, or its first thread is a zombie
// waiting for the others.
bool mainThreadEnded(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/task/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype afterName = line.lastIndexOf(')');
    return afterName < 0 || line.mid(afterName + 2, 1) == "Z";
}

} // namespace

class TestShareGoneProgram : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    std::unique_ptr<FadingShare> share_;
    QProcess program_;
    QStringList lines_;

    // Starts the program in `mode` over a fresh share; a message where the share cannot be made.
    QString start(const char* mode) {
        share_ = std::make_unique<FadingShare>();
        if (!QDir().mkpath(share_->files() + "/Jeu/drive_c/windows"))
            return QStringLiteral("no share folder");
        QFile registry(share_->files() + "/Jeu/system.reg");
        if (!registry.open(QIODevice::WriteOnly))
            return QStringLiteral("no registry on the share");
        registry.write("WINE REGISTRY Version 2\n");
        registry.close();
        if (const QString why = share_->mount(); !why.isEmpty())
            return why;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home_.path());
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        environment.insert(QStringLiteral("WINEPREFIX"), share_->point() + "/Jeu");
        environment.insert(QStringLiteral("SHARE_GONE_FLAG"), share_->silenceFlag());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program_.setProcessEnvironment(environment);
        lines_.clear();
        program_.start(QStringLiteral(SHARE_GONE_PROBE), {QString::fromLatin1(mode)});
        return program_.waitForStarted() ? QString() : QStringLiteral("the probe did not start");
    }

    // The line the program says next that starts with `word`, waiting for it.
    QString line(const QString& word, int timeoutMs = 15000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            while (program_.canReadLine()) {
                lines_ << QString::fromUtf8(program_.readLine()).trimmed();
                if (lines_.last().startsWith(word))
                    return lines_.last();
            }
            program_.waitForReadyRead(50);
        }
        return QString();
    }

    static QStringList rowsOf(const QString& line) { return line.section(' ', 2).split('|'); }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        QVERIFY(copyFixtureHome(QStringLiteral(VELANDOR_SOURCE_DIR "/tests/prefixes/fixtures/home"),
                                home_.path()));
    }

    void cleanup() {
        if (share_)
            share_->letGo(); // frees whatever waits on the share, and so the program
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished();
        }
    }

    // What a person sees: the second opening says "Recherche des préfixes…" for one wait, then
    // shows the same rows as the first but the share's; the third shows them at once.
    void secondOpeningShowsTheOtherRowsAfterOneWait() {
        if (const QString why = start("rows"); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QString first = line(QStringLiteral("first"));
        QVERIFY2(!first.isEmpty(), qPrintable(lines_.join('\n')));
        const QString second = line(QStringLiteral("second"));
        qInfo() << first;
        qInfo() << second;
        QVERIFY2(!second.isEmpty(), "the second opening never showed its rows");
        const QString shareRow = QStringLiteral("Wine — ") + share_->point() + "/Jeu";
        QVERIFY2(rowsOf(first).contains(shareRow), qPrintable(first));
        QStringList expected = rowsOf(first);
        expected.removeAll(shareRow);
        QCOMPARE(rowsOf(second), expected);
        QVERIFY2(second.section(' ', 1, 1).toInt() < kPatienceMs + 2000, qPrintable(second));
        // And the next opening shows them without a wait.
        const QString third = line(QStringLiteral("third"));
        qInfo() << third;
        QCOMPARE(rowsOf(third), expected);
        QVERIFY2(third.section(' ', 1, 1).toInt() < kPatienceMs / 2, qPrintable(third));
    }

    // Closed while the search waits on the share: the program ends at once with status 0 and
    // runs nothing after main, while a thread of it is still held by the kernel on the share.
    void closedWhileASearchWaitsEndsAtOnce() {
        if (const QString why = start("close"); !why.isEmpty())
            QSKIP(qPrintable(why));
        QVERIFY2(!line(QStringLiteral("gone")).isEmpty(), qPrintable(lines_.join('\n')));
        QVERIFY(!line(QStringLiteral("closing")).isEmpty());
        QElapsedTimer clock;
        clock.start();
        while (!mainThreadEnded(program_.processId()) && clock.elapsed() < 10000)
            QTest::qWait(10);
        const qint64 ended = clock.elapsed();
        qInfo() << "main thread ended" << ended << "ms after the window closed";
        QVERIFY2(ended < kPatienceMs / 2, "the program waited for its search at its end");
        // A thread is still held on the share: the process ends once the share lets it go.
        QVERIFY(program_.state() != QProcess::NotRunning);
        share_->letGo();
        QVERIFY(program_.waitForFinished(10000));
        QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program_.exitCode(), 0);
        const QByteArray errors = program_.readAllStandardError();
        QVERIFY2(!errors.contains("after main"), errors.constData());
    }
};

QTEST_GUILESS_MAIN(TestShareGoneProgram)
#include "test_share_gone_program.moc"
