// SPDX-License-Identifier: GPL-3.0-or-later
// The prefix search over a home made of the files Steam and Heroic wrote on players' machines:
// each prefix listed once, named as the manager names its game.
#include "PlayersHome.h"
#include "WinePrefixes.h"

#include <QtTest>

using prefixes::Manager;
using prefixes::WinePrefix;

Q_DECLARE_METATYPE(Manager)

namespace {

const QString kFixtures = QStringLiteral(VELANDOR_FIXTURES_DIR);

} // namespace

class TestSteamHeroicHomes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void eachPrefixOnceByItsGamesName_data();
    void eachPrefixOnceByItsGamesName();
    void steamsOwnShortcutsBeforeItsStoreGames();
    void aSharedPrefixNamesEachOfItsGames();

private:
    std::vector<WinePrefix> search() const {
        return prefixes::findWinePrefixes(prefixes::UserDirectories::ofHome(home_.toStdString()),
                                          "Quorbel.ini");
    }

    QTemporaryDir temporary_;
    QString home_;
};

void TestSteamHeroicHomes::initTestCase() {
    QVERIFY(temporary_.isValid());
    home_ = temporary_.path();
    QVERIFY(playershome::make(kFixtures, home_));
}

void TestSteamHeroicHomes::eachPrefixOnceByItsGamesName_data() {
    QTest::addColumn<Manager>("manager");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("prefix");
    auto row = [](const char* tag, Manager manager, const char* name, const char* prefix) {
        QTest::newRow(tag) << manager << QString::fromUtf8(name) << QString::fromUtf8(prefix);
    };
    const char* native = ".local/share/Steam/steamapps/compatdata/";
    row("shortcut, lower-case keys, non-ASCII name", Manager::Steam,
        "Super Mario™ 3D World + Bowser’s Fury", (std::string(native) + "2946221396/pfx").c_str());
    row("shortcut, sortas key", Manager::Steam, "NFS Underground 2",
        (std::string(native) + "2780787571/pfx").c_str());
    row("shortcut of the Flatpak, prefix in a listed library", Manager::Steam, "Battle.net",
        "Jeux/SteamLibrary/steamapps/compatdata/2738429330/pfx");
    row("shortcut of a desktop", Manager::Steam, "sekiro.exe",
        ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/2607129088/pfx");
    row("shortcut without appid (Snap)", Manager::Steam, "Internet Explorer",
        "snap/steam/common/.local/share/Steam/steamapps/compatdata/3807997384/pfx");
    row("shortcut of Steam's own account 0: not the player's", Manager::Steam, "2468724663",
        (std::string(native) + "2468724663/pfx").c_str());
    row("shortcut of a damaged file", Manager::Steam, "2567411530",
        (std::string(native) + "2567411530/pfx").c_str());
    row("store game", Manager::Steam, "ELDEN RING", (std::string(native) + "1245620/pfx").c_str());
    row("Epic game, title from legendary", Manager::Heroic, "Fallout: New Vegas",
        "Games/Heroic/Prefixes/default/Fallout New Vegas");
    row("Epic game under Proton", Manager::Heroic, "Grand Theft Auto V",
        "Games/Heroic/Prefixes/default/Grand Theft Auto V/pfx");
    row("game added by hand, in Wine's own prefix", Manager::Heroic, "Stray", ".wine");
    row("game no list names: its prefix's folder", Manager::Heroic, "stray", "hdd2/stray/pfx");
    row("two games sharing a prefix, neither named", Manager::Heroic, "Title",
        "Games/Heroic/Prefixes/default/Title/pfx");
    row("GOG game of the Flatpak, in the shared default prefix", Manager::Heroic,
        "The Witcher 3: Wild Hunt", "Games/Heroic/Prefixes/default");
}

void TestSteamHeroicHomes::eachPrefixOnceByItsGamesName() {
    QFETCH(Manager, manager);
    QFETCH(QString, name);
    QFETCH(QString, prefix);
    const std::string windows = (home_ + "/" + prefix + "/drive_c/windows").toStdString();
    const auto found = search();
    const auto listed = std::count_if(found.begin(), found.end(), [&](const WinePrefix& each) {
        return each.windowsDirectory == windows;
    });
    QCOMPARE(listed, 1);
    const auto it = std::find_if(found.begin(), found.end(), [&](const WinePrefix& each) {
        return each.windowsDirectory == windows;
    });
    QCOMPARE(it->manager, manager);
    QCOMPARE(QString::fromStdString(it->name), name);
}

// After the row that holds the settings file, Steam's rows: the player's own shortcuts, then the
// store's games, each by name.
void TestSteamHeroicHomes::steamsOwnShortcutsBeforeItsStoreGames() {
    QStringList steam;
    for (const WinePrefix& prefix : search())
        if (prefix.manager == Manager::Steam)
            steam << QString::fromStdString(prefix.name);
    const QStringList expected = {
        "NFS Underground 2", // holds the settings file
        "Battle.net",        "Internet Explorer",
        "sekiro.exe",        QString::fromUtf8("Super Mario™ 3D World + Bowser’s Fury"),
        "2468724663",        "2567411530",
        "ELDEN RING",
    };
    QCOMPARE(steam, expected);
}

// Heroic's default layouts put several games in one prefix; no real file at hand has titles for
// such a pair, so these two games' files are written here in the form of the real ones.
void TestSteamHeroicHomes::aSharedPrefixNamesEachOfItsGames() {
    QTemporaryDir other;
    QVERIFY(other.isValid());
    const QString heroic = other.path() + "/.config/heroic";
    const QString prefix = other.path() + "/Games/Heroic/Prefixes/shared";
    for (const char* app : {"bm9TXzBmuzPoEfP96G2xZf", "jiBLXzezMfh6jK32RbA9Qr", "Sugar"})
        QVERIFY(playershome::write(
            heroic + "/GamesConfig/" + app + ".json",
            "{\n  \"" + QByteArray(app) +
                "\": {\n    \"wineVersion\": {\"type\": " + "\"wine\"},\n    \"winePrefix\": \"" +
                prefix.toUtf8() + "/\"\n  },\n  \"version\": \"v0\",\n  \"explicit\": true\n}"));
    QVERIFY(playershome::write(heroic + "/sideload_apps/library.json",
                               "{\n\t\"games\": [\n\t\t{\"runner\": \"sideload\", \"app_name\": "
                               "\"jiBLXzezMfh6jK32RbA9Qr\", \"title\": \"ZZZ\"},\n\t\t{\"runner\": "
                               "\"sideload\", \"app_name\": \"bm9TXzBmuzPoEfP96G2xZf\", \"title\": "
                               "\"Zenless Zone Zero\"}\n\t]\n}"));
    QVERIFY(playershome::makePrefix(prefix));
    const auto found = prefixes::findWinePrefixes(
        prefixes::UserDirectories::ofHome(other.path().toStdString()), "Quorbel.ini");
    QCOMPARE(found.size(), std::size_t{1});
    // Sugar has no title anywhere: the prefix's folder stands for it.
    QCOMPARE(QString::fromStdString(found[0].name), "shared, Zenless Zone Zero, ZZZ");
}

QTEST_GUILESS_MAIN(TestSteamHeroicHomes)
#include "test_steam_heroic_homes.moc"
