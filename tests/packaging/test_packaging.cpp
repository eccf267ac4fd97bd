// SPDX-License-Identifier: GPL-3.0-or-later
// Velandor as an installed program: the Debian package's files and dependencies, the desktop
// entry and metainfo as desktop tools validate them, and the Windows version record.
#include "IconSizes.h"
#include "RunPath.h"
#include "VersionResource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString BinaryDir = QStringLiteral(VELANDOR_BINARY_DIR);
const QString AppId = QStringLiteral(VELANDOR_APP_ID);

struct Run {
    int exitCode = -1;
    QString output;
};

Run run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(240'000) || process.exitStatus() != QProcess::NormalExit) {
        result.output = program + ": " + process.errorString();
        return result;
    }
    result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

// The name of the installed package that holds a file ("" when none does).
QString packageOwning(const QString& path) {
    const Run owner =
        run(QStringLiteral("dpkg-query"), {"-S", QFileInfo(path).canonicalFilePath()});
    // "libqt6core6t64:amd64: /usr/lib/x86_64-linux-gnu/libQt6Core.so.6.8.2"
    return owner.exitCode == 0 ? owner.output.section(':', 0, 0).trimmed() : QString();
}

// The value of `key` in the main group of a desktop entry.
QString desktopValue(const QString& path, const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString prefix = key + '=';
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    return {};
}

// "1.2.0.0" as its numbers.
QList<quint32> versionNumbers(const char* text) {
    QList<quint32> numbers;
    for (const QString& part : QString::fromLatin1(text).split('.'))
        numbers.append(part.toUInt());
    return numbers;
}

} // namespace

class TestPackaging : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void installsFile_data();
    void installsFile();
    void menuEntryStartsTheInstalledProgramWithItsIcon();
    void iconFitsItsHicolorSize_data();
    void iconFitsItsHicolorSize();
    void validates_data();
    void validates();
    void dependsOn_data();
    void dependsOn();
    void runPathStaysInThePackage_data();
    void runPathStaysInThePackage();
    void versionRecord();
    void windowsManifestCarriesTheVersion();
    void packageAndMetainfoCarryTheVersion();
    void maintainerIsThePackagers();
    void lintianReportsNothing();

private:
    QTemporaryDir work_;
    QString package_;
    QString root_; // the package's files, unpacked
};

void TestPackaging::initTestCase() {
    QVERIFY(work_.isValid());
    const Run cpack =
        run(QStringLiteral("cpack"), {"-G", "DEB", "--config", BinaryDir + "/CPackConfig.cmake",
                                      "-B", work_.filePath("out")});
    QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.output));
    const QStringList packages = QDir(work_.filePath("out")).entryList({"*.deb"}, QDir::Files);
    QCOMPARE(packages.size(), 1);
    package_ = work_.filePath("out/" + packages.first());

    root_ = work_.filePath("root");
    const Run unpack = run(QStringLiteral("dpkg-deb"), {"-x", package_, root_});
    QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.output));
}

void TestPackaging::installsFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");
    QTest::newRow("the program") << "usr/bin/velandor" << true;
    QTest::newRow("the menu entry") << "usr/share/applications/velandor.desktop" << false;
    QTest::newRow("the metainfo") << "usr/share/metainfo/" + AppId + ".metainfo.xml" << false;
    for (const int size : kIconSizes) {
        QTest::newRow(qPrintable(QStringLiteral("the %1 px icon").arg(size)))
            << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/velandor.png").arg(size) << false;
    }
    QTest::newRow("the scalable icon")
        << "usr/share/icons/hicolor/scalable/apps/velandor.svg" << false;
    QTest::newRow("the license") << "usr/share/doc/velandor/copyright" << false;
    QTest::newRow("the changelog") << "usr/share/doc/velandor/changelog.Debian.gz" << false;
    QTest::newRow("the manual page") << "usr/share/man/man1/velandor.1.gz" << false;
}

void TestPackaging::installsFile() {
    QFETCH(QString, path);
    QFETCH(bool, executable);
    const QFileInfo file(root_ + '/' + path);
    QVERIFY2(file.isFile(), qPrintable(path + " is not in the package"));
    QCOMPARE(file.isExecutable(), executable);
    QVERIFY(file.size() > 0);
}

void TestPackaging::menuEntryStartsTheInstalledProgramWithItsIcon() {
    const QString entry = root_ + "/usr/share/applications/velandor.desktop";
    const QString program = desktopValue(entry, "Exec").section(' ', 0, 0);
    QVERIFY(!program.isEmpty());
    QVERIFY2(QFileInfo(root_ + "/usr/bin/" + program).isExecutable(), qPrintable(program));

    const QString icon = desktopValue(entry, "Icon");
    QVERIFY(!icon.isEmpty());
    QVERIFY2(QFileInfo::exists(root_ + "/usr/share/icons/hicolor/48x48/apps/" + icon + ".png"),
             qPrintable(icon));
}

void TestPackaging::iconFitsItsHicolorSize_data() {
    QTest::addColumn<int>("size");
    for (const int size : kIconSizes)
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

void TestPackaging::iconFitsItsHicolorSize() {
    QFETCH(int, size);
    const QImage icon(root_ +
                      QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/velandor.png").arg(size));
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.size(), QSize(size, size));
}

// AppStream 1.0 warns about a metainfo without a homepage. Velandor has none, and an invented one
// would send users nowhere: that warning, and only that one, is accepted (the package's lintian
// overrides carry the same reason).
const QStringList kToleratedAppStreamTags = {QStringLiteral("url-homepage-missing")};

void TestPackaging::validates_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("tolerated");
    QTest::newRow("menu entry") << "desktop-file-validate"
                                << QStringList{root_ + "/usr/share/applications/velandor.desktop"}
                                << QStringList();
    QTest::newRow("metainfo") << "appstreamcli"
                              << QStringList{"validate", "--no-net", "--pedantic",
                                             root_ + "/usr/share/metainfo/" + AppId +
                                                 ".metainfo.xml"}
                              << kToleratedAppStreamTags;
    // The metainfo together with the menu entry and icon it points at, as software centres
    // read them.
    QTest::newRow("installed tree")
        << "appstreamcli" << QStringList{"validate-tree", "--no-net", root_}
        << kToleratedAppStreamTags;
}

// desktop-file-validate reports errors and warnings with a zero exit code, "path: error: ...";
// appstreamcli as "E: id:line: tag", "W: ...", and fails on a warning. Notes and infos pass.
void TestPackaging::validates() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, tolerated);
    const Run check = run(program, arguments);
    QStringList complaints;
    int toleratedCount = 0;
    for (const QString& line : check.output.split('\n')) {
        const QString text = line.trimmed();
        if (text.contains("error:") || text.contains("warning:")) {
            complaints.append(text);
        } else if (text.startsWith("E: ") || text.startsWith("W: ")) {
            if (tolerated.contains(text.section(' ', -1)))
                ++toleratedCount;
            else
                complaints.append(text);
        }
    }
    QVERIFY2(complaints.isEmpty(), qPrintable(check.output));
    // A failure without any complaint shown (the program could not run, say) is a failure too.
    QVERIFY2(check.exitCode == 0 || toleratedCount > 0, qPrintable(check.output));
}

// The Qt libraries are named by their files: each release (and Ubuntu) names the packages that
// hold them its own way (libqt6core6 on Debian 12, libqt6core6t64 on Debian 13 and Ubuntu 24.04).
void TestPackaging::dependsOn_data() {
    QTest::addColumn<QString>("dependency");
    QTest::newRow("Qt core library") << packageOwning(QStringLiteral(QT_CORE_LIBRARY));
    QTest::newRow("Qt GUI library, with the X11 platform")
        << packageOwning(QStringLiteral(QT_GUI_LIBRARY));
    QTest::newRow("Qt widgets library") << packageOwning(QStringLiteral(QT_WIDGETS_LIBRARY));
    QTest::newRow("SQLite, for Lutris' database") << packageOwning(QStringLiteral(SQLITE_LIBRARY));
    QTest::newRow("the MS Sans Serif face") << "fonts-wine";
    QTest::newRow("Qt's own French texts") << "qt6-translations-l10n";
}

void TestPackaging::dependsOn() {
    QFETCH(QString, dependency);
    QVERIFY(!dependency.isEmpty());
    const Run fields = run(QStringLiteral("dpkg-deb"), {"-f", package_, "Depends"});
    QCOMPARE(fields.exitCode, 0);
    QStringList names;
    for (const QString& clause : fields.output.split(',', Qt::SkipEmptyParts))
        for (const QString& alternative : clause.split('|'))
            names.append(alternative.trimmed().section(' ', 0, 0).section(':', 0, 0));
    QVERIFY2(names.contains(dependency), qPrintable(dependency + " not in: " + fields.output));
}

void TestPackaging::runPathStaysInThePackage_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("found"); // a file found along its run path, "" for none
    const QString module = QStringLiteral("libvelandor-prefix-search.so");
    QTest::newRow("the program") << "usr/bin/velandor" << module;
    QTest::newRow("the search's module")
        << QStringLiteral("usr/" VELANDOR_MODULE_INSTALL_DIRECTORY "/") + module << QString();
}

// An installed file's run path leads, relative to where the file lies, only to folders of the
// package's own: never to the working directory (an empty entry), nor to a folder nobody
// installs, which someone else may make.
void TestPackaging::runPathStaysInThePackage() {
    QFETCH(QString, path);
    QFETCH(QString, found);
    const QString file = root_ + '/' + path;
    QVERIFY2(QFileInfo(file).isFile(), qPrintable(path + " is not in the package"));
    const RunPath runPath = runPathOf(file);
    QVERIFY2(runPath.read, qPrintable(runPath.text));
    const QString said = path + ": [" + runPath.text + "]";
    const QString origin = QStringLiteral("$ORIGIN");
    bool foundAlong = false;
    for (const QString& entry : runPath.entries) {
        QVERIFY2(entry == origin || entry.startsWith(origin + '/'), qPrintable(said));
        const QFileInfo folder(QFileInfo(file).path() + entry.mid(origin.size()));
        QVERIFY2(folder.isDir() && folder.canonicalFilePath().startsWith(
                                       QFileInfo(root_).canonicalFilePath() + '/'),
                 qPrintable(said + " leads to a folder the package does not hold"));
        foundAlong =
            foundAlong || (!found.isEmpty() && QFileInfo::exists(folder.filePath() + '/' + found));
    }
    QVERIFY2(found.isEmpty() || foundAlong, qPrintable(said + " does not lead to " + found));
}

void TestPackaging::versionRecord() {
    const QString compiler = QStandardPaths::findExecutable("llvm-rc");
    if (compiler.isEmpty())
        QSKIP("no resource compiler (llvm-rc) on this machine");
    // llvm-rc before version 16 ignores the file's code-page pragma, which Windows' rc obeys.
    // "--" ends the options: llvm-rc also takes "/x" options, so an input path such as
    // "/check/..." would otherwise be read as the code-page option.
    const QString res = work_.filePath("velandor.res");
    const Run compile =
        run(compiler, {"/C", "65001", "/FO", res, "--", BinaryDir + "/resources/velandor.rc"});
    QVERIFY2(compile.exitCode == 0, qPrintable(compile.output));

    QFile file(res);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::optional<VersionRecord> record = readVersionRecord(file.readAll());
    QVERIFY(record.has_value());

    QCOMPARE(record->language, quint16(1036));
    // The numbers and texts of the project's version, as CMake has it.
    const QList<quint32> numbers = versionNumbers(VELANDOR_FILE_VERSION);
    QCOMPARE(numbers.size(), 4);
    QCOMPARE(record->fileVersionHigh, numbers[0] << 16 | numbers[1]);
    QCOMPARE(record->fileVersionLow, numbers[2] << 16 | numbers[3]);
    QCOMPARE(record->productVersionHigh, numbers[0] << 16 | numbers[1]);
    QCOMPARE(record->productVersionLow, 0u);
    QCOMPARE(record->translation, (QList<quint16>{0x040C, 1200}));

    const QString block = QStringLiteral("040C04B0/");
    QCOMPARE(record->strings.value(block + "FileVersion"), QStringLiteral(VELANDOR_FILE_VERSION));
    QCOMPARE(record->strings.value(block + "ProductVersion"),
             QStringLiteral(VELANDOR_PRODUCT_VERSION));
    for (const char* name : {"FileDescription", "InternalName", "ProductName"})
        QCOMPARE(record->strings.value(block + name), QStringLiteral("Velandor"));
    QCOMPARE(record->strings.value(block + "Comments"),
             QStringLiteral("Logiciel permettant de configurer le gestionnaire graphique employé "
                            "par Quorbel et ses applications"));
    for (const char* name : {"CompanyName", "LegalCopyright", "OriginalFilename"})
        QVERIFY2(!record->strings.value(block + name).isEmpty(), name);
}

// The Windows manifest names the program's assembly with the file version.
void TestPackaging::windowsManifestCarriesTheVersion() {
    QFile manifest(BinaryDir + "/resources/velandor.manifest");
    QVERIFY(manifest.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(manifest.readAll());
    static const QRegularExpression identity(
        QStringLiteral("<assemblyIdentity [^>]*version=\"([^\"]*)\""));
    const QRegularExpressionMatch match = identity.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(text));
    QCOMPARE(match.captured(1), QStringLiteral(VELANDOR_FILE_VERSION));
}

void TestPackaging::packageAndMetainfoCarryTheVersion() {
    const QString version = QStringLiteral(VELANDOR_PRODUCT_VERSION);
    const Run field = run(QStringLiteral("dpkg-deb"), {"-f", package_, "Version"});
    QCOMPARE(field.exitCode, 0);
    // The upstream version, then the package's own revision.
    const QString packageVersion = field.output.trimmed();
    QVERIFY2(packageVersion.startsWith(version + '-'), qPrintable(packageVersion));

    // The package's changelog names the same version in its newest entry.
    const Run changelog =
        run(QStringLiteral("gzip"), {"-dc", root_ + "/usr/share/doc/velandor/changelog.Debian.gz"});
    QCOMPARE(changelog.exitCode, 0);
    QVERIFY2(changelog.output.startsWith("velandor (" + packageVersion + ") "),
             qPrintable(changelog.output));

    QFile metainfo(root_ + "/usr/share/metainfo/" + AppId + ".metainfo.xml");
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(metainfo.readAll());
    const qsizetype release = text.indexOf("<release ");
    QVERIFY(release >= 0);
    // The newest release comes first.
    QVERIFY2(text.mid(release).startsWith("<release version=\"" + version + '"'),
             qPrintable(text.mid(release, 60)));
}

// The packager names themselves when configuring, and the package carries that name: the sources
// configured afresh with a maintainer of the test's own, packaged from this build's program.
void TestPackaging::maintainerIsThePackagers() {
    const QString packager = QStringLiteral("Emballeur d'Essai <essai@velandor.invalid>");
    const QString tree = work_.filePath("packager");
    const Run configure =
        run(QStringLiteral("cmake"),
            {"-S", VELANDOR_SOURCE_DIR, "-B", tree, "-G", VELANDOR_CMAKE_GENERATOR,
             "-DVELANDOR_PACKAGE_MAINTAINER=" + packager, "-DVELANDOR_BUILD_TESTS=OFF",
             "-DVELANDOR_BUILD_BENCH=OFF"});
    QVERIFY2(configure.exitCode == 0, qPrintable(configure.output));
    const Run cpack =
        run(QStringLiteral("cpack"),
            {"-G", "DEB", "--config", tree + "/CPackConfig.cmake", "-B", tree + "/out", "-D",
             "CPACK_INSTALL_CMAKE_PROJECTS=" + BinaryDir + ";Velandor;ALL;/"});
    QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.output));
    const QStringList packages = QDir(tree + "/out").entryList({"*.deb"}, QDir::Files);
    QCOMPARE(packages.size(), 1);

    const Run field =
        run(QStringLiteral("dpkg-deb"), {"-f", tree + "/out/" + packages.first(), "Maintainer"});
    QCOMPARE(field.exitCode, 0);
    QCOMPARE(field.output.trimmed(), packager);
}

// Debian's own checker finds no error and no warning in the package.
void TestPackaging::lintianReportsNothing() {
    const QString lintian = QStandardPaths::findExecutable("lintian");
    QVERIFY2(!lintian.isEmpty(), "lintian is missing (scripts/install-deps.sh installs it)");
    const Run check =
        run(lintian, {"--fail-on", "error,warning", "--tag-display-limit", "0", package_});
    QVERIFY2(check.exitCode == 0, qPrintable(check.output));
    for (const QString& line : check.output.split('\n'))
        QVERIFY2(!line.startsWith("E: ") && !line.startsWith("W: "), qPrintable(check.output));
}

QTEST_GUILESS_MAIN(TestPackaging)
#include "test_packaging.moc"
