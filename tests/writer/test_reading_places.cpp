// SPDX-License-Identifier: GPL-3.0-or-later
// Where the games of a Windows machine read the settings file: the Windows directory, and otvdm's
// own Windows directory for each otvdm the registry names, found as otvdm finds it, from a
// machine described as its registry values and files.
#include "ReadingPlaces.h"

#include <QMap>
#include <QTest>

using readingplaces::Kind;
using readingplaces::Place;
using readingplaces::Reader;

namespace {

const QString kOtvdm = QStringLiteral("C:\\Program Files\\otvdm\\otvdm.exe");
const QString kOtvdmIni = QStringLiteral("C:\\Program Files\\otvdm\\otvdm.ini");
const QString kOtvdmWindows = QStringLiteral("C:\\Program Files\\otvdm\\WINDOWS");

// A machine's files, as Windows finds them: without regard to case.
struct Machine {
    QMap<QString, QString> files; // path: text
    QStringList directories;

    Kind kindOf(const std::string& path) const {
        const QString key = QString::fromStdString(path).toLower();
        for (auto file = files.begin(); file != files.end(); ++file)
            if (file.key().toLower() == key)
                return Kind::File;
        for (const QString& directory : directories)
            if (directory.toLower() == key)
                return Kind::Directory;
        return Kind::Missing;
    }
    std::optional<std::string> textOf(const std::string& path) const {
        const QString key = QString::fromStdString(path).toLower();
        for (auto file = files.begin(); file != files.end(); ++file)
            if (file.key().toLower() == key)
                return file.value().toStdString();
        return std::nullopt;
    }
};

QStringList shown(const std::vector<Place>& places) {
    QStringList rows;
    for (const Place& place : places)
        rows << QStringLiteral("%1 %2").arg(place.reader == Reader::Windows ? "Windows" : "otvdm",
                                            QString::fromStdString(place.directory));
    return rows;
}

} // namespace

class TestReadingPlaces : public QObject {
    Q_OBJECT

private slots:
    void places_data() {
        QTest::addColumn<QString>("windowsDirectory");
        QTest::addColumn<QStringList>("executables"); // the registry's MappedExeName values
        QTest::addColumn<QString>("otvdmIni");        // its text; empty: no otvdm.ini
        QTest::addColumn<QStringList>("directories");
        QTest::addColumn<QStringList>("expected");

        const QString windows = QStringLiteral("Windows C:\\Windows");
        const QString otvdmRow = QStringLiteral("otvdm ") + kOtvdmWindows;
        const QStringList otvdm{kOtvdm};
        const QStringList made{"C:\\Windows", kOtvdmWindows};

        QTest::newRow("no otvdm: the Windows directory alone")
            << "C:\\Windows" << QStringList() << "" << made << QStringList{windows};
        QTest::newRow("otvdm installed: its WINDOWS folder")
            << "C:\\Windows" << otvdm << "" << made << QStringList{windows, otvdmRow};
        QTest::newRow("the Windows directory as the system spells it, with a trailing separator")
            << "C:\\WINDOWS\\" << QStringList() << "" << made
            << QStringList{QStringLiteral("Windows C:\\WINDOWS")};
        QTest::newRow("the Windows directory unknown: otvdm's alone")
            << "" << otvdm << "" << made << QStringList{otvdmRow};
        QTest::newRow("MappedExeName naming nothing: left out")
            << "C:\\Windows" << QStringList{"C:\\otvdm\\otvdm.exe"} << "" << made
            << QStringList{windows};
        QTest::newRow("MappedExeName without a drive: left out")
            << "C:\\Windows" << QStringList{"otvdm.exe"} << "" << made << QStringList{windows};
        QTest::newRow("otvdm without its WINDOWS folder: left out")
            << "C:\\Windows" << otvdm << "" << QStringList{"C:\\Windows"} << QStringList{windows};
        QTest::newRow("both registry views naming one otvdm, in other cases: once")
            << "C:\\Windows" << QStringList{kOtvdm, kOtvdm.toUpper()} << "" << made
            << QStringList{windows, otvdmRow};

        // otvdm.ini's WINDIR, as otvdm combines it with its own folder.
        QTest::newRow("WINDIR naming another folder")
            << "C:\\Windows" << otvdm << "[otvdm]\r\nWINDIR=D:\\Win31\r\n"
            << QStringList{"C:\\Windows", "D:\\Win31", kOtvdmWindows}
            << QStringList{windows, "otvdm D:\\Win31"};
        QTest::newRow("WINDIR relative: from otvdm's folder, .. resolved")
            << "C:\\Windows" << otvdm << "[otvdm]\nWINDIR=..\\Jeux16\\.\\WIN\n"
            << QStringList{"C:\\Windows", "C:\\Program Files\\Jeux16\\WIN"}
            << QStringList{windows, "otvdm C:\\Program Files\\Jeux16\\WIN"};
        QTest::newRow("WINDIR from the drive's root")
            << "C:\\Windows" << otvdm << "[otvdm]\nWINDIR=\\Win31\n"
            << QStringList{"C:\\Windows", "C:\\Win31"} << QStringList{windows, "otvdm C:\\Win31"};
        QTest::newRow("WINDIR with forward slashes and a trailing one")
            << "C:\\Windows" << otvdm << "[otvdm]\nWINDIR=C:/Jeux/Win31/\n"
            << QStringList{"C:\\Windows", "C:\\Jeux\\Win31"}
            << QStringList{windows, "otvdm C:\\Jeux\\Win31"};
        QTest::newRow("WINDIR in quotes, names in other cases, blanks around")
            << "C:\\Windows" << otvdm << "[ OTVDM ]\n  windir =  \"D:\\Jeux 16\"  \n"
            << QStringList{"C:\\Windows", "D:\\Jeux 16"}
            << QStringList{windows, "otvdm D:\\Jeux 16"};
        QTest::newRow("WINDIR empty: otvdm's own folder")
            << "C:\\Windows" << otvdm << "[otvdm]\nWINDIR=\n"
            << QStringList{"C:\\Windows", "C:\\Program Files\\otvdm"}
            << QStringList{windows, "otvdm C:\\Program Files\\otvdm"};
        QTest::newRow("WINDIR naming a missing folder: left out")
            << "C:\\Windows" << otvdm << "[otvdm]\nWINDIR=D:\\Win31\n"
            << made << QStringList{windows};
        QTest::newRow("WINDIR relative to a drive's current folder: left out")
            << "C:\\Windows" << otvdm << "[otvdm]\nWINDIR=D:Win31\n"
            << QStringList{"C:\\Windows", "D:\\Win31", kOtvdmWindows} << QStringList{windows};
        QTest::newRow("WINDIR naming the Windows directory: the Windows row alone")
            << "C:\\Windows" << otvdm << "[otvdm]\nWINDIR=c:\\windows\n"
            << made << QStringList{windows};
        QTest::newRow("WINDIR in another section: WINDOWS")
            << "C:\\Windows" << otvdm << "[Compatibility]\nWINDIR=D:\\Win31\n"
            << QStringList{"C:\\Windows", "D:\\Win31", kOtvdmWindows}
            << QStringList{windows, otvdmRow};
        QTest::newRow("only the first [otvdm] section is read")
            << "C:\\Windows" << otvdm << "[otvdm]\nFixed=1\n[otvdm]\nWINDIR=D:\\Win31\n"
            << QStringList{"C:\\Windows", "D:\\Win31", kOtvdmWindows}
            << QStringList{windows, otvdmRow};
        QTest::newRow("commented out: WINDOWS")
            << "C:\\Windows" << otvdm << "[otvdm]\n;WINDIR=D:\\Win31\n"
            << QStringList{"C:\\Windows", "D:\\Win31", kOtvdmWindows}
            << QStringList{windows, otvdmRow};
        QTest::newRow("damaged otvdm.ini: the lines otvdm reads")
            << "C:\\Windows" << otvdm
            << QString::fromLatin1(
                   "\xEF\xBB\xBF\x01\x02garbage\n[otvdm\nno equals\nWINDIR=D:\\Win31")
            << QStringList{"C:\\Windows", "D:\\Win31", kOtvdmWindows}
            << QStringList{windows, "otvdm D:\\Win31"};
    }
    void places() {
        QFETCH(QString, windowsDirectory);
        QFETCH(QStringList, executables);
        QFETCH(QString, otvdmIni);
        QFETCH(QStringList, directories);
        QFETCH(QStringList, expected);
        Machine machine{{{kOtvdm, QString()}}, directories};
        if (!otvdmIni.isEmpty())
            machine.files.insert(kOtvdmIni, otvdmIni);
        readingplaces::Facts facts{
            .windowsDirectory = windowsDirectory.toStdString(),
            .otvdmExecutables = {},
            .kindOf = [&](const std::string& path) { return machine.kindOf(path); },
            .textOf =
                [&](const std::string& path) {
                    return machine.textOf(path);
                }};
        for (const QString& executable : executables)
            facts.otvdmExecutables.push_back(executable.toStdString());
        QCOMPARE(shown(readingplaces::places(facts)), expected);
    }

    // Two installs, each with its own folder; and an otvdm.ini that cannot be read (here a
    // folder of that name) leaves otvdm on its default.
    void twoOtvdmsInTheOrderFound() {
        const Machine machine{{{kOtvdm, ""}, {"D:\\otvdm\\otvdm.exe", ""}},
                              {"C:\\Windows", kOtvdmWindows, "D:\\otvdm\\WINDOWS", kOtvdmIni}};
        const readingplaces::Facts facts{
            .windowsDirectory = "C:\\Windows",
            .otvdmExecutables = {"D:\\otvdm\\otvdm.exe", kOtvdm.toStdString()},
            .kindOf = [&](const std::string& path) { return machine.kindOf(path); },
            .textOf =
                [&](const std::string& path) {
                    return machine.textOf(path);
                }};
        QCOMPARE(shown(readingplaces::places(facts)),
                 (QStringList{"Windows C:\\Windows", "otvdm D:\\otvdm\\WINDOWS",
                              QStringLiteral("otvdm ") + kOtvdmWindows}));
    }

    void samePath_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("case and separators") << "C:\\Program Files\\otvdm\\WINDOWS"
                                             << "c:/program files//OTVDM/windows/" << true;
        QTest::newRow("a folder inside") << "C:\\otvdm\\WINDOWS"
                                         << "C:\\otvdm\\WINDOWS\\SYSTEM" << false;
        QTest::newRow("a name that only starts alike") << "C:\\otvdm\\WINDOWS"
                                                       << "C:\\otvdm\\WINDOWS2" << false;
    }
    void samePath() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(readingplaces::samePath(a.toStdString(), b.toStdString()), same);
    }
};

QTEST_GUILESS_MAIN(TestReadingPlaces)
#include "test_reading_places.moc"
