// SPDX-License-Identifier: GPL-3.0-or-later
// The writer on Windows, where the profile API does the writing: every write reads back through
// GetPrivateProfileStringA, every other section and key of the file stays as it was, and a file
// that cannot be written gives the French error and is left untouched.
#include "Exception.h"
#include "FixtureWrites.h"
#include "IniFile.h"
#include "WriterTestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <windows.h>

using namespace writertest;

namespace {

std::string nativePath(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}

// What the profile API reads in `file`: one "[section] key=value" line per entry.
QStringList profileEntries(const QString& file) {
    const std::string name = nativePath(file);
    std::vector<char> buffer(1 << 16);
    const auto size = static_cast<DWORD>(buffer.size());
    QStringList entries;
    const DWORD sectionsLength = GetPrivateProfileSectionNamesA(buffer.data(), size, name.c_str());
    QStringList sections;
    for (const char* p = buffer.data(); p < buffer.data() + sectionsLength && *p;
         p += strlen(p) + 1)
        sections << QString::fromLatin1(p);
    for (const QString& section : sections) {
        const DWORD length = GetPrivateProfileSectionA(section.toLatin1().constData(),
                                                       buffer.data(), size, name.c_str());
        for (const char* p = buffer.data(); p < buffer.data() + length && *p; p += strlen(p) + 1)
            entries << QStringLiteral("[%1] %2").arg(section, QString::fromLatin1(p));
    }
    return entries;
}

QString readBack(const QString& file, const QString& section, const QString& key) {
    char value[256] = {};
    GetPrivateProfileStringA(section.toLatin1().constData(), key.toLatin1().constData(),
                             "<missing>", value, sizeof value, nativePath(file).c_str());
    return QString::fromLatin1(value);
}

} // namespace

class TestIniWindows : public QObject {
    Q_OBJECT

private slots:
    // The Linux writer's golden files as starting points: the written key reads back, and so
    // does every other entry, unchanged.
    void fixture_data() { addFixtureWriteRows(true); }
    void fixture() {
        QFETCH(QString, fixture);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString before = QStringLiteral(VELANDOR_FIXTURES_DIR "/") + fixture + ".before";
        QTemporaryDir dir;
        const QString file = dir.filePath("Quorbel.ini");
        if (QFile::exists(before))
            QVERIFY(writeFile(file, readFile(before)));
        const QString written = QStringLiteral("[%1] %2=").arg(section, key.trimmed());
        QStringList others;
        for (const QString& entry : profileEntries(file))
            if (!entry.startsWith(written, Qt::CaseInsensitive))
                others << entry;

        TIniFile(nativePath(file))
            .WriteString(section.toStdString(), key.toStdString(), value.toStdString());

        QCOMPARE(readBack(file, section, key.trimmed()), value);
        QStringList othersAfter;
        for (const QString& entry : profileEntries(file))
            if (!entry.startsWith(written, Qt::CaseInsensitive))
                othersAfter << entry;
        QCOMPARE(othersAfter, others);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"Quorbel.ini"});
    }

    // Configurer's three writes: each is in the file on disk when its call returns.
    void eachWriteIsOnDiskAtOnce() {
        QTemporaryDir dir;
        const QString file = dir.filePath("Quorbel.ini");
        TIniFile ini(nativePath(file));
        const char* writes[][2] = {{"wm", "6"}, {"grmode", "2"}, {"grmf", "6"}, {"wm", "134"}};
        for (const auto& [key, value] : writes) {
            ini.WriteString("setup", key, value);
            QVERIFY2(readFile(file).contains(QByteArray(key) + '=' + value), readFile(file));
            QCOMPARE(readBack(file, "setup", key), QString::fromLatin1(value));
        }
        QCOMPARE(profileEntries(file),
                 (QStringList{"[setup] wm=134", "[setup] grmode=2", "[setup] grmf=6"}));
    }

    void missingDirectoryGivesTheErrorAndCreatesNothing() {
        QTemporaryDir dir;
        const std::string name = nativePath(dir.filePath("Absent/Quorbel.ini"));
        try {
            TIniFile(name).WriteString("setup", "wm", "6");
            QFAIL("no exception");
        } catch (const Exception& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Impossible d'écrire dans ") + QString::fromStdString(name));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{});
    }

    // A file the API cannot open for writing (another program holds it without sharing): the
    // error, and not one byte of the file changed. (A read-only attribute would not do: Wine
    // maps it to the file's mode, which root ignores.)
    void fileHeldByAnotherProgramIsLeftWhole() {
        QTemporaryDir dir;
        const QString file = dir.filePath("Quorbel.ini");
        const QByteArray content = "; Quorbel\r\n[setup]\r\nwm=134\r\ngrmf=4\r\n";
        QVERIFY(writeFile(file, content));
        const std::wstring wide = QDir::toNativeSeparators(file).toStdWString();
        HANDLE held = CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
        bool threw = false;
        try {
            TIniFile(nativePath(file)).WriteString("setup", "wm", "6");
        } catch (const Exception&) {
            threw = true;
        }
        CloseHandle(held);
        QVERIFY(threw);
        QCOMPARE(readFile(file), content);
    }
};

QTEST_GUILESS_MAIN(TestIniWindows)
#include "test_iniwindows.moc"
