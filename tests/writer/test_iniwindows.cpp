// SPDX-License-Identifier: GPL-3.0-or-later
// The writer on Windows, where the profile API does the writing: every write reads back through
// GetPrivateProfileStringA, every other section and key of the file stays as it was, and a file
// that cannot be written gives the French error and is left untouched; the users' right goes
// to the one file written.
#include "Exception.h"
#include "FixtureWrites.h"
#include "IniFile.h"
#include "UsersWriteRight.h"
#include "VirtualStoreFiles.h"
#include "WriterTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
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

std::wstring widePath(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// What happens once the copy's temporary file is created: the write stops there, or another
// writer makes the copy meanwhile.
bool stopThere(const std::wstring&) {
    return false;
}

QString anotherWritersCopy;
const QByteArray kAnotherWritersBytes = "[setup]\r\nwm=2\r\n";

bool anotherWriterCopies(const std::wstring&) {
    return writeFile(anotherWritersCopy, kAnotherWritersBytes);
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

    // The per-user copy is written under another name and moved into place: a write stopped
    // once that file exists leaves neither a copy nor a temporary file, and the next one makes
    // the copy whole. (A partial copy would stand for good: a copy that exists is never seeded.)
    void stoppedSeedLeavesNoCopy() {
        QTemporaryDir dir;
        const QString real = dir.filePath("Quorbel.ini");
        const QByteArray content = "; Quorbel\r\n[setup]\r\nwm=134\r\n[jeu]\r\nlangue=fr\r\n";
        QVERIFY(writeFile(real, content));
        QVERIFY(QDir(dir.path()).mkpath("VirtualStore/Windows"));
        const QString folder = dir.filePath("VirtualStore/Windows");
        const QString copy = folder + "/Quorbel.ini";

        virtualstore::testing::afterTemporaryCreated = stopThere;
        const bool stopped = !virtualstore::seedCopy(widePath(real), widePath(copy));
        virtualstore::testing::afterTemporaryCreated = nullptr;
        QVERIFY(stopped);
        QCOMPARE(entriesOf(folder), QStringList{});

        QVERIFY(virtualstore::seedCopy(widePath(real), widePath(copy)));
        QCOMPARE(readFile(copy), content);
        QCOMPARE(entriesOf(folder), QStringList{"Quorbel.ini"});
        QCOMPARE(readFile(real), content);
    }

    // Killed once the temporary file is created, the write leaves no copy: a partial one would
    // stand for good, since a copy that exists is never seeded. The next write makes it whole, and
    // removes the temporary file the killed one left.
    void killedSeedLeavesNoCopy() {
        QTemporaryDir dir;
        const QString real = dir.filePath("Quorbel.ini");
        const QByteArray content = "; Quorbel\r\n[setup]\r\nwm=134\r\n[jeu]\r\nlangue=fr\r\n";
        QVERIFY(writeFile(real, content));
        const QString copy = dir.filePath("copie/Quorbel.ini");
        QVERIFY(QDir(dir.path()).mkpath("copie"));

        QProcess helper;
        helper.start(QCoreApplication::applicationDirPath() + "/virtualstore_helper.exe",
                     {QDir::toNativeSeparators(real), QDir::toNativeSeparators(copy)});
        QVERIFY2(helper.waitForFinished(20000), qPrintable(helper.errorString()));
        QCOMPARE(helper.exitCode(), 9);
        QVERIFY2(!QFile::exists(copy), "a copy was left by the killed write");

        QVERIFY(virtualstore::seedCopy(widePath(real), widePath(copy)));
        QCOMPARE(readFile(copy), content);
        // The killed write's temporary file went with the next write.
        QCOMPARE(entriesOf(dir.filePath("copie")), QStringList{"Quorbel.ini"});
    }

    // Another writer made the copy while ours was being written: theirs stays, ours goes.
    void copyMadeMeanwhileIsKept() {
        QTemporaryDir dir;
        const QString real = dir.filePath("Quorbel.ini");
        QVERIFY(writeFile(real, "[setup]\r\nwm=134\r\n"));
        const QString copy = dir.filePath("copie/Quorbel.ini");
        QVERIFY(QDir(dir.path()).mkpath("copie"));
        anotherWritersCopy = copy;

        virtualstore::testing::afterTemporaryCreated = anotherWriterCopies;
        const bool seeded = virtualstore::seedCopy(widePath(real), widePath(copy));
        virtualstore::testing::afterTemporaryCreated = nullptr;
        QVERIFY(seeded);
        QCOMPARE(readFile(copy), kAnotherWritersBytes);
        QCOMPARE(entriesOf(dir.filePath("copie")), QStringList{"Quorbel.ini"});
    }

    // A path typed with short 8.3 names is known by its long names, as far as it exists: the
    // file and the folders at its end may not exist yet.
    void longPath_data() {
        QTest::addColumn<QString>("rest"); // below the folder with a short name
        QTest::newRow("an existing file") << "/Quorbel.ini";
        QTest::newRow("a file not there yet") << "/Absent.ini";
        QTest::newRow("a folder not there yet") << "/Absent/Quorbel.ini";
        QTest::newRow("the folder itself") << "";
    }
    void longPath() {
        QFETCH(QString, rest);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("Dossier des jeux"));
        const QString longFolder = dir.filePath("Dossier des jeux");
        QVERIFY(writeFile(longFolder + "/Quorbel.ini", "[setup]\r\n"));
        wchar_t shortForm[MAX_PATH] = {};
        const DWORD length = GetShortPathNameW(widePath(longFolder).c_str(), shortForm, MAX_PATH);
        QVERIFY(length > 0 && length < MAX_PATH);
        const std::wstring shortFolder(shortForm, length);
        QVERIFY2(shortFolder.find(L"Dossier des jeux") == std::wstring::npos,
                 "no short name to expand");
        // The temporary folder in its own long form, as the system spells it.
        const std::wstring longRoot = virtualstore::longPath(widePath(dir.path()));

        const std::wstring got = virtualstore::longPath(shortFolder + widePath(rest));

        QCOMPARE(QString::fromStdWString(got),
                 QString::fromStdWString(longRoot + L"\\Dossier des jeux" + widePath(rest)));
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

    // The users' right is given to the one file written, never through a link to another: a
    // file with a second hard link is refused, and so is a missing one.
    void usersRightOnlyOnAFileOfItsOwn() {
        QTemporaryDir dir;
        const QString file = dir.filePath("Quorbel.ini");
        QVERIFY(writeFile(file, "[setup]\r\nwm=6\r\n"));
        QVERIFY(usersright::grantUsersWrite(widePath(file)));

        const QString linked = dir.filePath("ailleurs.ini");
        QVERIFY(CreateHardLinkW(widePath(linked).c_str(), widePath(file).c_str(), nullptr));
        QVERIFY(!usersright::grantUsersWrite(widePath(file)));
        QVERIFY(!usersright::grantUsersWrite(widePath(linked)));
        QVERIFY(!usersright::grantUsersWrite(widePath(dir.filePath("absent.ini"))));
        QCOMPARE(readFile(file), QByteArray("[setup]\r\nwm=6\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestIniWindows)
#include "test_iniwindows.moc"
