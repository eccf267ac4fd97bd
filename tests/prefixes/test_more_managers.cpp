// SPDX-License-Identifier: GPL-3.0-or-later
// A home made of the managers' own files, as players published them: every prefix listed once,
// named as its manager names it. Then what those files leave open: the types Faugus' fields take
// from one release to another, and where PortProton's folder is.
#include "FixtureHome.h"
#include "PrefixFiles.h"
#include "WinePrefixes.h"

#include <memory>
#include <QTemporaryDir>

using prefixes::Manager;
using prefixes::WinePrefix;

namespace {

QString managerName(Manager manager) {
    switch (manager) {
    case Manager::Steam:
        return "Steam";
    case Manager::Lutris:
        return "Lutris";
    case Manager::Bottles:
        return "Bottles";
    case Manager::Heroic:
        return "Heroic";
    case Manager::PlayOnLinux:
        return "PlayOnLinux";
    case Manager::Faugus:
        return "Faugus";
    case Manager::Umu:
        return "umu";
    case Manager::PortProton:
        return "PortProton";
    case Manager::CrossOver:
        return "CrossOver";
    case Manager::Wine:
        break;
    }
    return "Wine";
}

} // namespace

class TestMoreManagers : public QObject {
    Q_OBJECT
private slots:
    void init();
    void listsARealHomesPrefixesOnceByTheirGames();
    void readsFaugusGamesWhateverTheirFieldsTypes_data();
    void readsFaugusGamesWhateverTheirFieldsTypes();
    void findsPortProtonsFolder_data();
    void findsPortProtonsFolder();

private:
    QString path(const QString& relative) const { return home_ + "/" + relative; }
    // "Manager — name — prefix" for each prefix found, the prefix under the home as "~/…".
    QStringList rows(const QList<Manager>& managers) const {
        QStringList found;
        for (const WinePrefix& prefix : prefixes::findWinePrefixes(
                 prefixes::UserDirectories::ofHome(home_.toStdString()), "Quorbel.ini")) {
            if (!managers.contains(prefix.manager))
                continue;
            QString windows = QString::fromStdString(prefix.windowsDirectory);
            windows.replace(home_ + "/", "~/").remove("/drive_c/windows");
            found << managerName(prefix.manager) + " — " + QString::fromStdString(prefix.name) +
                         " — " + windows;
        }
        return found;
    }

    std::unique_ptr<QTemporaryDir> temporary_;
    QString home_;
};

void TestMoreManagers::init() {
    temporary_ = std::make_unique<QTemporaryDir>();
    QVERIFY(temporary_->isValid());
    home_ = temporary_->path();
}

void TestMoreManagers::listsARealHomesPrefixesOnceByTheirGames() {
    QVERIFY(copyFixtureHome(VELANDOR_FIXTURES_DIR "/real-home", home_));
    QStringList found = rows({Manager::Steam, Manager::Lutris, Manager::Bottles, Manager::Heroic,
                              Manager::PlayOnLinux, Manager::Faugus, Manager::Umu,
                              Manager::PortProton, Manager::CrossOver, Manager::Wine});
    found.sort();
    const QString isaac = "~/Games/The.Binding.Of.Isaac.Wrath.of.the.lamb.+.Afterbirth.Repentance";
    QStringList expected = {
        // Lutris, named by its databases: the native one's and the Flatpak's.
        "Lutris — Autonauts — ~/Games/Autonauts",
        "Lutris — Cloudpunk — ~/Games/cloudpunk/prefix",
        "Lutris — Cruelty Squad — ~/Games/Cruelty Squad",
        "Lutris — Grime — ~/Games/grime/game/prefix",
        "Lutris — Hades — ~/Games/hades",
        "Lutris — Subnautica — ~/Games/Subnautica",
        "Lutris — The Binding of Isaac: Wrath of the Lamb — " + isaac +
            "/The.Binding Of.Isaac.Wrath.of.the.lamb/game/prefix",
        "Lutris — Battle Brothers — ~/Games/battle-brothers",
        "Lutris — Into the Breach — ~/Games/into-the-breach",
        "Lutris — ULTRAKILL — ~/Games/ultrakill",
        // Files the database no longer lists: named after the prefix's folder.
        "Lutris — prefix — ~/Games/blasphemous/game/prefix",
        "Lutris — prefix — " + isaac + "/Afterbirth+.Repentance/game/prefix",
        // Faugus, in each of its four folders.
        "Faugus — Reverse 1999 — ~/Faugus/reverse-1999",
        "Faugus — Reverse 1999 Game — ~/Faugus/reverse-1999/reverse-1999-game",
        "Faugus — Portal — ~/Faugus/portal",
        "Faugus — Battle.net — ~/Faugus/battlenet",
        "Faugus — Vibrant Frame — ~/Faugus/vibrant-frame",
        "Faugus — Titan Souls — ~/Faugus/titan-souls",
        "Faugus — AI LIMIT — ~/Faugus/ai-limit",
        "umu — umu-default — ~/Games/umu/umu-default",
        "umu — umu-1174180 — ~/Games/umu/umu-1174180",
        // PortProton's folder as PortProton.conf names it, and the Flatpak's.
        "PortProton — DEFAULT — ~/Jeux/PortProton/data/prefixes/DEFAULT",
        "PortProton — DOTNET — ~/.var/app/ru.linux_gaming.PortProton/data/prefixes/DOTNET",
        // CrossOver's bottles; ~/.cxoffice/Vide has no cxbottle.conf.
        "CrossOver — Jeux 1998 — ~/.cxoffice/Jeux 1998",
        "CrossOver — Steam — ~/.cxoffice/Steam",
    };
    expected.sort();
    QCOMPARE(found, expected);
}

void TestMoreManagers::readsFaugusGamesWhateverTheirFieldsTypes_data() {
    // games.json, @JEU@ and @AUTRE@ standing for two prefixes' paths.
    QTest::addColumn<QString>("games");
    QTest::addColumn<QStringList>("names"); // of the Faugus rows, as the list orders them
    const QString autre = R"({"title": "Autre", "prefix": "@AUTRE@", "hidden": true})";
    auto row = [&autre](const char* tag, const QString& game, const QStringList& names) {
        QTest::newRow(tag) << "[\n    " + game + ",\n    " + autre + "\n]" << names;
    };
    row("flags as text, as 1.x writes them",
        R"({"title": "Jeu", "prefix": "@JEU@", "mangohud": "", "addapp_checkbox": "addapp_enabled"})",
        {"Autre", "Jeu"});
    row("flags as booleans and numbers, as 2.x writes them",
        R"({"title": "Jeu", "prefix": "@JEU@", "mangohud": true, "lossless_flow": 100,
            "category": [], "playtime": 38.5})",
        {"Autre", "Jeu"});
    row("a title that is a number", R"({"title": 1998, "prefix": "@JEU@"})", {"1998", "Autre"});
    row("a title that is no text: the prefix's folder",
        R"({"title": {"fr": "Jeu"}, "prefix": "@JEU@"})", {"Autre", "jeu"});
    row("a null title: the prefix's folder", R"({"title": null, "prefix": "@JEU@"})",
        {"Autre", "jeu"});
    row("no title: the prefix's folder", R"({"prefix": "@JEU@"})", {"Autre", "jeu"});
    row("a prefix under ~", R"({"title": "Jeu", "prefix": "~/Faugus/jeu/"})", {"Autre", "Jeu"});
    row("no prefix", R"({"title": "Jeu", "path": "/jeux/jeu.exe"})", {"Autre"});
    row("a prefix that is no path", R"({"title": "Jeu", "prefix": 12})", {"Autre"});
    row("an entry that is no game", R"(["Jeu", "@JEU@"])", {"Autre"});
    row("two games in one prefix", R"({"title": "Jeu", "prefix": "@AUTRE@"})", {"Jeu, Autre"});
    QTest::newRow("a file cut short") << "[\n    {\"title\": \"Jeu\", \"prefix\": \"@JEU@\"},\n"
                                         "    {\"title\": \"Autre\", \"pre"
                                      << QStringList{};
    QTest::newRow("one game, not an array")
        << R"({"title": "Jeu", "prefix": "@JEU@"})" << QStringList{};
}

void TestMoreManagers::readsFaugusGamesWhateverTheirFieldsTypes() {
    QFETCH(QString, games);
    QFETCH(QStringList, names);
    makePrefix(path("Faugus/jeu"));
    makePrefix(path("Faugus/autre"));
    writeFile(path(".local/share/faugus-launcher/games.json"),
              games.replace("@JEU@", path("Faugus/jeu"))
                  .replace("@AUTRE@", path("Faugus/autre"))
                  .toUtf8());
    QStringList found;
    for (const QString& row : rows({Manager::Faugus}))
        found << row.section(" — ", 1, 1);
    QCOMPARE(found, names);
}

void TestMoreManagers::findsPortProtonsFolder_data() {
    QTest::addColumn<QString>("settings"); // ~/.config/PortProton.conf, or none
    QTest::addColumn<QString>("folder");   // PortProton's, under the home
    QTest::newRow("the folder PortProton.conf names") << "@HOME@/Jeux/PortProton\n"
                                                      << "Jeux/PortProton";
    QTest::newRow("its first line, with Windows' line end and trailing blanks")
        << "@HOME@/Jeux/PortProton \r\n@HOME@/Ailleurs\n"
        << "Jeux/PortProton";
    QTest::newRow("no PortProton.conf: ~/PortProton") << ""
                                                      << "PortProton";
    QTest::newRow("a relative path: ~/PortProton") << "Jeux/PortProton\n"
                                                   << "PortProton";
    QTest::newRow("the Flatpak's") << ""
                                   << ".var/app/ru.linux_gaming.PortProton";
}

void TestMoreManagers::findsPortProtonsFolder() {
    QFETCH(QString, settings);
    QFETCH(QString, folder);
    if (!settings.isEmpty())
        writeFile(path(".config/PortProton.conf"), settings.replace("@HOME@", home_).toUtf8());
    makePrefix(path(folder + "/data/prefixes/DEFAULT"));
    QCOMPARE(rows({Manager::PortProton}),
             QStringList{"PortProton — DEFAULT — ~/" + folder + "/data/prefixes/DEFAULT"});
}

QTEST_APPLESS_MAIN(TestMoreManagers)
#include "test_more_managers.moc"
