// SPDX-License-Identifier: GPL-3.0-or-later
// The search as the program loads it, from its module at the first search: the module found
// along the program's run path finds a fixture home's prefixes, each as written out here; a module
// the program cannot use is refused with its reason, never called, and the search then says in
// French what mends it. The test links no search of its own: every prefix comes from the module.
#include "FixtureHome.h"
#include "PrefixSearch.h"
#include "SearchModuleLoader.h"
#include "WinePrefixes.h"

#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

namespace {

// A Steam game whose prefix holds the settings file (its name in another case), a bottle (YAML)
// and Wine's own prefix.
const char* const kFixtureHome = VELANDOR_FIXTURES_DIR "/module-home";

} // namespace

class TestSearchModule : public QObject {
    Q_OBJECT
private slots:
    void moduleFindsTheFixtureHomesPrefixes() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QVERIFY(copyFixtureHome(QString::fromUtf8(kFixtureHome), home.path()));
        const std::string at = home.path().toStdString();
        const auto user = prefixes::UserDirectories::ofHome(at);

        const prefixes::LoadedSearchModule loaded =
            prefixes::loadSearchModule(prefixes::kSearchModuleFile);
        QVERIFY2(loaded.entry != nullptr, loaded.why.c_str());
        const auto found = loaded.entry->find(user, "Quorbel.ini");

        using prefixes::Manager;
        const std::vector<prefixes::WinePrefix> expected = {
            {Manager::Steam, "Quête du Module",
             at + "/.local/share/Steam/steamapps/compatdata/7700/pfx/drive_c/windows", true},
            {Manager::Bottles, "Atelier de peinture",
             at + "/.local/share/bottles/bottles/Atelier/drive_c/windows", false},
            {Manager::Wine, "~/.wine", at + "/.wine/drive_c/windows", false},
        };
        QCOMPARE(found.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QCOMPARE(int(found[i].manager), int(expected[i].manager));
            QCOMPARE(QString::fromStdString(found[i].name),
                     QString::fromStdString(expected[i].name));
            QCOMPARE(QString::fromStdString(found[i].windowsDirectory),
                     QString::fromStdString(expected[i].windowsDirectory));
            QCOMPARE(found[i].holdsSettingsFile, expected[i].holdsSettingsFile);
        }
    }

    void refusesAModuleItCannotUse_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("ofAnotherBuild");
        QTest::addColumn<QString>("shown"); // what the search then throws, for the list to show
        const QString reinstall = QStringLiteral(
            "La recherche des préfixes Wine n'a pas pu être chargée : réinstallez Velandor.");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/libvelandor-prefix-search.so")
                                 << QStringLiteral("No such file") << false << reinstall;
        // A library that is no search module at all.
        QTest::newRow("no entry") << QStringLiteral("libm.so.6")
                                  << QStringLiteral("no search entry") << false << reinstall;
        // Of the same release but another build (another commit, another packaging): the types
        // it passes may be laid out otherwise. Installed under a running program, only a restart
        // mends it.
        QTest::newRow("another build of this release")
            << QStringLiteral(OTHER_BUILD_MODULE)
            << QStringLiteral("of build " OTHER_BUILD_IDENTITY
                              ", not " VELANDOR_SEARCH_MODULE_IDENTITY)
            << true
            << QStringLiteral(
                   "Velandor a été mis à jour : redémarrez-le pour chercher les préfixes Wine.");
    }
    void refusesAModuleItCannotUse() {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        QFETCH(bool, ofAnotherBuild);
        QFETCH(QString, shown);
        const QByteArray path = file.toLocal8Bit();
        const prefixes::LoadedSearchModule loaded = prefixes::loadSearchModule(path.constData());
        QVERIFY(loaded.entry == nullptr);
        QVERIFY2(QString::fromStdString(loaded.why).contains(reason), loaded.why.c_str());
        QCOMPARE(loaded.ofAnotherBuild, ofAnotherBuild);

        prefixes::testing::searchModuleFile = path.constData();
        const auto putBack =
            qScopeGuard([] { prefixes::testing::searchModuleFile = prefixes::kSearchModuleFile; });
        try {
            prefixes::searchWinePrefixes(prefixes::UserDirectories::ofHome("/nonexistent"),
                                         "Quorbel.ini");
            QFAIL("the search ran without its module");
        } catch (const std::runtime_error& failure) {
            QCOMPARE(QString::fromUtf8(failure.what()), shown);
        }
    }
};

QTEST_APPLESS_MAIN(TestSearchModule)
#include "test_search_module.moc"
