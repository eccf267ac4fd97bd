// SPDX-License-Identifier: GPL-3.0-or-later
// The prefix search over a home made of the files Steam and Heroic wrote on players' machines:
// each prefix listed once, named as the manager names its game.
#include "FixtureHome.h"
#include "WinePrefixes.h"

#include <QtTest>

using prefixes::Manager;
using prefixes::WinePrefix;

Q_DECLARE_METATYPE(Manager)

namespace {

const QString kFixtures = QStringLiteral(VELANDOR_FIXTURES_DIR);

bool makePrefix(const QString& root, bool holdsSettingsFile = false) {
    QFile registry(root + "/system.reg");
    QFile settings(root + "/drive_c/windows/Quorbel.ini");
    return QDir().mkpath(root + "/drive_c/windows") && registry.open(QIODevice::WriteOnly) &&
           registry.write("WINE REGISTRY Version 2\n") > 0 &&
           (!holdsSettingsFile ||
            (settings.open(QIODevice::WriteOnly) && settings.write("[setup]\r\nwm=1\r\n") > 0));
}

bool place(const QString& fixture, const QString& target) {
    return QDir().mkpath(QFileInfo(target).path()) &&
           QFile::copy(kFixtures + "/steam-shortcuts/" + fixture, target);
}

bool write(const QString& path, const QByteArray& text) {
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(text) == text.size();
}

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
    QVERIFY(copyFixtureHome(kFixtures + "/heroic-home", home_));

    // Three Steam roots; each account's shortcuts as a player's Steam wrote them. Accounts 0 and
    // anonymous are Steam's own.
    const QString native = home_ + "/.local/share/Steam";
    const QString flatpak = home_ + "/.var/app/com.valvesoftware.Steam/.local/share/Steam";
    const QString snap = home_ + "/snap/steam/common/.local/share/Steam";
    const QString shortcuts = "/config/shortcuts.vdf";
    QVERIFY(place("deck-lowercase-keys.vdf", native + "/userdata/43057835" + shortcuts));
    QVERIFY(place("deck-sortas.vdf", native + "/userdata/99048608" + shortcuts));
    QVERIFY(place("portproton-template-damaged.vdf", native + "/userdata/360843101" + shortcuts));
    QVERIFY(place("windows-older-without-appid.vdf", native + "/userdata/0" + shortcuts));
    QVERIFY(place("windows-older-without-appid.vdf", native + "/userdata/anonymous" + shortcuts));
    QVERIFY(place("arch-desktop.vdf", flatpak + "/userdata/298778191" + shortcuts));
    QVERIFY(place("deck-battle-net.vdf", flatpak + "/userdata/11111111" + shortcuts));
    QVERIFY(place("windows-without-appid.vdf", snap + "/userdata/22222222" + shortcuts));
    QVERIFY(QDir().mkpath(home_ + "/.steam"));
    QVERIFY(QFile::link("../.local/share/Steam", home_ + "/.steam/steam"));
    const QString library = home_ + "/Jeux/SteamLibrary";
    QVERIFY(write(native + "/steamapps/libraryfolders.vdf",
                  "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + native.toUtf8() +
                      "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + library.toUtf8() +
                      "\"\n\t}\n}\n"));
    QVERIFY(
        write(native + "/steamapps/appmanifest_1245620.acf",
              "\"AppState\"\n{\n\t\"appid\"\t\t\"1245620\"\n\t\"name\"\t\t\"ELDEN RING\"\n}\n"));
    for (const QString& prefix :
         {native + "/steamapps/compatdata/2946221396/pfx",  // a shortcut of 43057835
          library + "/steamapps/compatdata/2738429330/pfx", // of 11111111, in another library
          flatpak + "/steamapps/compatdata/2607129088/pfx", // of 298778191
          snap + "/steamapps/compatdata/3807997384/pfx",    // derived: no appid stored
          native + "/steamapps/compatdata/2468724663/pfx",  // a shortcut of account 0 only
          native + "/steamapps/compatdata/2567411530/pfx",  // the damaged file's
          native + "/steamapps/compatdata/1245620/pfx"})    // a store game
        QVERIFY(makePrefix(prefix));
    QVERIFY(makePrefix(native + "/steamapps/compatdata/2780787571/pfx", true)); // of 99048608

    // Heroic's prefixes, where its games' files put them.
    const QString heroic = home_ + "/Games/Heroic/Prefixes/default";
    for (const QString& prefix :
         {heroic + "/Fallout New Vegas", heroic + "/Grand Theft Auto V/pfx", home_ + "/.wine",
          home_ + "/hdd2/stray/pfx", heroic + "/Title/pfx", heroic})
        QVERIFY(makePrefix(prefix));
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
        QVERIFY(write(heroic + "/GamesConfig/" + app + ".json",
                      "{\n  \"" + QByteArray(app) + "\": {\n    \"wineVersion\": {\"type\": " +
                          "\"wine\"},\n    \"winePrefix\": \"" + prefix.toUtf8() +
                          "/\"\n  },\n  \"version\": \"v0\",\n  \"explicit\": true\n}"));
    QVERIFY(write(heroic + "/sideload_apps/library.json",
                  "{\n\t\"games\": [\n\t\t{\"runner\": \"sideload\", \"app_name\": "
                  "\"jiBLXzezMfh6jK32RbA9Qr\", \"title\": \"ZZZ\"},\n\t\t{\"runner\": "
                  "\"sideload\", \"app_name\": \"bm9TXzBmuzPoEfP96G2xZf\", \"title\": "
                  "\"Zenless Zone Zero\"}\n\t]\n}"));
    QVERIFY(makePrefix(prefix));
    const auto found = prefixes::findWinePrefixes(
        prefixes::UserDirectories::ofHome(other.path().toStdString()), "Quorbel.ini");
    QCOMPARE(found.size(), std::size_t{1});
    // Sugar has no title anywhere: the prefix's folder stands for it.
    QCOMPARE(QString::fromStdString(found[0].name), "shared, Zenless Zone Zero, ZZZ");
}

QTEST_GUILESS_MAIN(TestSteamHeroicHomes)
#include "test_steam_heroic_homes.moc"
