// SPDX-License-Identifier: GPL-3.0-or-later
// The search as the program loads it, from its module at the first search: the module found
// along the program's run path gives what the search linked in gives, and a module the program
// cannot use is refused with its reason, never called.
#include "FixtureHome.h"
#include "SearchModuleLoader.h"
#include "WinePrefixes.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const char* const kFixtureHome = VELANDOR_FIXTURES_DIR "/home";

} // namespace

class TestSearchModule : public QObject {
    Q_OBJECT
private slots:
    void moduleFindsWhatTheLinkedSearchFinds() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QVERIFY(copyFixtureHome(QString::fromUtf8(kFixtureHome), home.path()));
        const auto user = prefixes::UserDirectories::ofHome(home.path().toStdString());

        std::string why;
        const prefixes::SearchModuleEntry* entry =
            prefixes::loadSearchModule(prefixes::kSearchModuleFile, why);
        QVERIFY2(entry != nullptr, why.c_str());
        const auto found = entry->find(user, "Quorbel.ini");
        QVERIFY(!found.empty());
        QVERIFY(found == prefixes::findWinePrefixes(user, "Quorbel.ini"));
    }

    void refusesAModuleItCannotUse_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/libvelandor-prefix-search.so")
                                 << QStringLiteral("No such file");
        // A library that is no search module at all.
        QTest::newRow("no entry") << QStringLiteral("libm.so.6")
                                  << QStringLiteral("no search entry");
        QTest::newRow("another release")
            << QStringLiteral(OTHER_RELEASE_MODULE)
            << QStringLiteral("built for release 0.0.0.0, not " VELANDOR_SEARCH_MODULE_RELEASE);
    }
    void refusesAModuleItCannotUse() {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        std::string why;
        QVERIFY(prefixes::loadSearchModule(file.toLocal8Bit().constData(), why) == nullptr);
        QVERIFY2(QString::fromStdString(why).contains(reason), why.c_str());
    }
};

QTEST_APPLESS_MAIN(TestSearchModule)
#include "test_search_module.moc"
