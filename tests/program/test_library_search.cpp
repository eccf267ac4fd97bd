// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's libraries come from: never from the folder it is started in, which may be
// anyone's (a download folder, a game's folder, a shared one). The program, and the search's
// module it loads, started from a folder holding a planted library under the name of one they
// need, run without its code; and no program or library of the build has a run path that the
// loader would read as the working directory: an empty entry (which CMake's padding of a build
// run path makes) or a relative one.
#include "RunPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool isElf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("\x7f"
                                                                        "ELF");
}

} // namespace

class TestLibrarySearch : public QObject {
    Q_OBJECT

private slots:
    void plantedLibraryIsNotRun_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("planted"); // a name it needs, from the system
        QTest::addColumn<QString>("reached"); // what it says once it has run its own code
        // Started on a platform that does not exist, the program ends in its main, once every
        // library it needs is loaded: Qt names the platform it could not find.
        QTest::newRow("the program")
            << QStringLiteral(VELANDOR_PROGRAM) << QStringLiteral(PROGRAM_NEEDS)
            << QStringLiteral("velandor-no-such-platform");
        // The module loaded as the program loads it: what it needs is found along its own run
        // path.
        QTest::newRow("the search's module, loaded")
            << QStringLiteral(SEARCH_MODULE_PROBE) << QStringLiteral(MODULE_NEEDS)
            << QStringLiteral("loaded");
    }
    void plantedLibraryIsNotRun() {
        QFETCH(QString, program);
        QFETCH(QString, planted);
        QFETCH(QString, reached);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QFile::copy(QStringLiteral(PLANTED_LIBRARY), folder.filePath(planted)));
        const QString mark = folder.filePath(QStringLiteral("planted-library-ran"));

        QProcess process;
        process.setWorkingDirectory(folder.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELANDOR_PLANTED_MARK"), mark);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           QStringLiteral("velandor-no-such-platform"));
        environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, {});
        QVERIFY2(process.waitForFinished(30000), qPrintable(process.errorString()));
        const QString said = QString::fromLocal8Bit(process.readAll());

        QVERIFY2(!QFileInfo::exists(mark),
                 qPrintable(QStringLiteral("the %1 planted in the working directory ran inside %2")
                                .arg(planted, QFileInfo(program).fileName())));
        // It got as far as its own code, with the system's library.
        QVERIFY2(said.contains(reached), qPrintable("it said: " + said));
    }

    // Every program and library of the build; the program's own leads to the module's folder,
    // relative to the program, as installed.
    void noRunPathLeadsToTheWorkingDirectory() {
        QFile list(QStringLiteral(BUILT_BINARIES));
        QVERIFY2(list.open(QIODevice::ReadOnly | QIODevice::Text), BUILT_BINARIES);
        QStringList looked;
        QStringList offenders;
        for (const QString& file : QString::fromLocal8Bit(list.readAll()).split('\n')) {
            if (file.isEmpty() || !QFileInfo::exists(file) || !isElf(file))
                continue;
            const RunPath path = runPathOf(file);
            QVERIFY2(path.read, qPrintable(path.text));
            looked << QFileInfo(file).canonicalFilePath();
            for (const QString& entry : path.entries)
                if (!entry.startsWith('/') && !entry.startsWith(QLatin1String("$ORIGIN/")) &&
                    entry != QLatin1String("$ORIGIN")) {
                    offenders << file + ": [" + path.text + "]";
                    break;
                }
        }
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join('\n')));
        const RunPath program = runPathOf(QStringLiteral(VELANDOR_PROGRAM));
        QVERIFY2(program.read, qPrintable(program.text));
        QCOMPARE(program.entries.size(), 1);
        QVERIFY(program.entries.first().startsWith(QLatin1String("$ORIGIN/")));
        const QString module = QFileInfo(QStringLiteral(VELANDOR_PROGRAM)).path() +
                               program.entries.first().mid(int(qstrlen("$ORIGIN"))) +
                               QStringLiteral("/libvelandor-prefix-search.so");
        QVERIFY2(QFileInfo::exists(module), qPrintable(module));

        // The list is the build's: the program and its module are among those looked at.
        QVERIFY(looked.contains(QFileInfo(QStringLiteral(VELANDOR_PROGRAM)).canonicalFilePath()));
        QVERIFY(looked.contains(QFileInfo(module).canonicalFilePath()));
    }
};

QTEST_GUILESS_MAIN(TestLibrarySearch)
#include "test_library_search.moc"
