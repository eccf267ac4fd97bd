// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows program loads only what it asks for: a library planted in the working directory is
// not loaded once the start has restricted the search (Windows looks there too unless told
// otherwise), and Qt looks for its plugins and settings beside the program, not under the place
// where Qt for Windows was built.
#include "LibrarySearch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>
#include <windows.h>

class TestLoading : public QObject {
    Q_OBJECT

private slots:
    void libraryInTheWorkingDirectoryIsNotLoaded() {
        QTemporaryDir dir;
        QVERIFY(QFile::copy(QStringLiteral(PLANTED_LIBRARY), dir.filePath("velandor-plant.dll")));
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));

        // Without the restriction the planted library is found: the test can see the fault.
        HMODULE before = LoadLibraryW(L"velandor-plant.dll");
        QVERIFY2(before, "the planted library is not found even without the restriction");
        FreeLibrary(before);

        restrictLibrarySearch();
        HMODULE after = LoadLibraryW(L"velandor-plant.dll");
        if (after)
            FreeLibrary(after);
        QDir::setCurrent(previous);
        QVERIFY2(!after, "a library in the working directory was loaded");
        // The system's own libraries still load.
        HMODULE system = LoadLibraryW(L"version.dll");
        QVERIFY(system);
        FreeLibrary(system);
    }

    void qtLooksBesideTheProgram() {
        const QString folder = QCoreApplication::applicationDirPath();
        QCOMPARE(QLibraryInfo::path(QLibraryInfo::PrefixPath), folder);
        QCOMPARE(QLibraryInfo::path(QLibraryInfo::PluginsPath), folder + "/plugins");
    }
};

QTEST_GUILESS_MAIN(TestLoading)
#include "test_loading.moc"
