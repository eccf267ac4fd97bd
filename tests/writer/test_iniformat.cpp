// SPDX-License-Identifier: GPL-3.0-or-later
// What one write does to the bytes of a settings file: golden before/after files, written
// through TIniFile into a temporary directory.
#include "Exception.h"
#include "FixtureWrites.h"
#include "IniFile.h"
#include "ProfileEdit.h"
#include "WriterTestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

using namespace writertest;

class TestIniFormat : public QObject {
    Q_OBJECT

private slots:
    void fixture_data();
    void fixture();
    void successiveWritesEachReadable();
    void argumentsThatWouldBreakTheFile_data();
    void argumentsThatWouldBreakTheFile();
};

void TestIniFormat::fixture_data() {
    addFixtureWriteRows(false);
}

void TestIniFormat::fixture() {
    QFETCH(QString, fixture);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QString base = QStringLiteral(VELANDOR_FIXTURES_DIR "/") + fixture;
    QTemporaryDir dir;
    const QString file = dir.filePath("Quorbel.ini");
    if (QFile::exists(base + ".before"))
        QVERIFY(writeFile(file, readFile(base + ".before")));

    TIniFile(file.toStdString())
        .WriteString(section.toStdString(), key.toStdString(), value.toStdString());

    QCOMPARE(readFile(file), readFile(base + ".after"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"Quorbel.ini"});
}

// The Configurer button makes three writes; each must be in the file before the next one, and
// writing the other edition afterwards changes the values without repeating a key.
void TestIniFormat::successiveWritesEachReadable() {
    QTemporaryDir dir;
    const QString file = dir.filePath("Quorbel.ini");
    TIniFile ini(file.toStdString());
    const char* steps[][3] = {
        {"wm", "6", "[setup]\r\nwm=6\r\n"},
        {"grmode", "2", "[setup]\r\nwm=6\r\ngrmode=2\r\n"},
        {"grmf", "6", "[setup]\r\nwm=6\r\ngrmode=2\r\ngrmf=6\r\n"},
        {"wm", "134", "[setup]\r\nwm=134\r\ngrmode=2\r\ngrmf=6\r\n"},
        {"grmf", "4", "[setup]\r\nwm=134\r\ngrmode=2\r\ngrmf=4\r\n"},
        {"grmode", "1", "[setup]\r\nwm=134\r\ngrmode=1\r\ngrmf=4\r\n"},
    };
    for (const auto& [key, value, expected] : steps) {
        ini.WriteString("setup", key, value);
        QCOMPARE(readFile(file), QByteArray(expected));
    }
}

void TestIniFormat::argumentsThatWouldBreakTheFile_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("line break in value") << "setup"
                                         << "wm"
                                         << "6\r\n[other]";
    QTest::newRow("line break in key") << "setup"
                                       << "w\nm"
                                       << "6";
    QTest::newRow("line break in section") << "set\rup"
                                           << "wm"
                                           << "6";
    QTest::newRow("equals sign in key") << "setup"
                                        << "w=m"
                                        << "6";
    QTest::newRow("key read as a section") << "setup"
                                           << "[wm]"
                                           << "6";
    QTest::newRow("blank key") << "setup"
                               << " \t"
                               << "6";
    QTest::newRow("empty section") << ""
                                   << "wm"
                                   << "6";
}

// Such a write fails as a whole, and the file keeps its content.
void TestIniFormat::argumentsThatWouldBreakTheFile() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             setProfileString("[setup]\r\nwm=1\r\n", section.toStdString(),
                                              key.toStdString(), value.toStdString()));

    QTemporaryDir dir;
    const QString file = dir.filePath("Quorbel.ini");
    QVERIFY(writeFile(file, "[setup]\r\nwm=1\r\n"));
    try {
        TIniFile(file.toStdString())
            .WriteString(section.toStdString(), key.toStdString(), value.toStdString());
        QFAIL("the write succeeded");
    } catch (const Exception& e) {
        QCOMPARE(QString::fromUtf8(e.what()), "Impossible d'écrire dans " + file);
    }
    QCOMPARE(readFile(file), QByteArray("[setup]\r\nwm=1\r\n"));
}

QTEST_GUILESS_MAIN(TestIniFormat)
#include "test_iniformat.moc"
