// SPDX-License-Identifier: GPL-3.0-or-later
// Lutris' prefixes wherever a Lutris keeps them (the native one, the Flatpak, a database that
// lutris.conf names), named as Lutris names the games, from its database; and a database the
// search cannot trust (damaged, of another schema, being written by Lutris) leaving the names as
// the games' files give them, without a wait and without a file written beside it.
#include "PrefixFiles.h"
#include "WinePrefixes.h"

#include <csignal>
#include <memory>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using prefixes::Manager;
using prefixes::WinePrefix;

namespace {

const QString kFlatpak = QStringLiteral(".var/app/net.lutris.Lutris");
const QString kName = QStringLiteral("Le Donjon de Naheulbeuk");
const QString kFileName = QStringLiteral("naheulbeuk"); // the prefix's folder

// Lutris' own table, as its database (tests/prefixes/fixtures/real-home) holds it.
constexpr const char* kGamesTable =
    "CREATE TABLE games (id INTEGER PRIMARY KEY, name TEXT, slug TEXT, installer_slug TEXT, "
    "parent_slug TEXT, platform TEXT, runner TEXT, executable TEXT, directory TEXT, updated "
    "DATETIME, lastplayed INTEGER, installed INTEGER, installed_at INTEGER, year INTEGER, "
    "configpath TEXT, has_custom_banner INTEGER, has_custom_icon INTEGER, "
    "has_custom_coverart_big INTEGER, playtime REAL, hidden INTEGER, service TEXT, service_id "
    "TEXT, discord_id TEXT, sortname TEXT)";

struct Row {
    QString configPath;
    QString name;
};

void execute(sqlite3* db, const QString& sql) {
    char* error = nullptr;
    const int status = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const QString message = QString::fromUtf8(error != nullptr ? error : "");
    sqlite3_free(error);
    QVERIFY2(status == SQLITE_OK, qPrintable(sql + ": " + message));
}

// A database at `path` made by SQLite as Lutris makes one, its games in the order given.
void makeDatabase(const QString& path, const QList<Row>& rows, const QString& setup = {},
                  const char* table = kGamesTable) {
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    const auto closer = qScopeGuard([db] { sqlite3_close(db); });
    if (!setup.isEmpty())
        execute(db, setup);
    execute(db, table);
    for (const Row& row : rows)
        execute(db, QStringLiteral("INSERT INTO games (name, slug, runner, configpath, installed) "
                                   "VALUES ('%1', 'slug', 'wine', '%2', 1)")
                        .arg(QString(row.name).replace("'", "''"), row.configPath));
}

// Another program that runs `sql` on the database at `path` and holds it as a writer does, until
// destroyed; or, where it `dies`, ends there, its change half made. SQLite's locks are a process's
// own: a search in the process that holds them would not see them.
class Writer {
public:
    Writer(const QString& path, const QString& sql, bool dies) {
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(release[1]);
            sqlite3* db = nullptr;
            char done = 0;
            if (sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
                sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) ==
                    SQLITE_OK &&
                write(ready[1], "1", 1) == 1 && !dies) {
                (void)read(release[0], &done, 1); // until the test lets it go
                sqlite3_close(db);                // and what it changed rolled back
            }
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char got = 0;
        started_ = read(ready[0], &got, 1) == 1;
        close(ready[0]);
        if (dies && pid_ > 0 && waitpid(pid_, nullptr, 0) == pid_)
            pid_ = -1;
    }
    ~Writer() {
        if (release_ >= 0)
            close(release_);
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
    }
    bool started() const { return started_; }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool started_ = false;
};

} // namespace

class TestLutris : public QObject {
    Q_OBJECT
private slots:
    void init();
    void findsLutrisWhereverItIs_data();
    void findsLutrisWhereverItIs();
    void namesASharedPrefixAfterEachOfItsGames();
    void leavesTheNamesWithoutADatabaseToTrust_data();
    void leavesTheNamesWithoutADatabaseToTrust();
    void leavesTheNamesWhileLutrisWrites_data();
    void leavesTheNamesWhileLutrisWrites();
    void readsTheDatabaseWithoutTouchingIt();

private:
    QString path(const QString& relative) const { return home_ + "/" + relative; }
    // A Wine game's file in the games folder `games`, its prefix at ~/Jeux/<folder>.
    void addGame(const QString& games, const QString& configPath, const QString& folder,
                 const QString& prefixAsWritten = {}) {
        makePrefix(path("Jeux/" + folder));
        const QString prefix = prefixAsWritten.isEmpty() ? path("Jeux/" + folder) : prefixAsWritten;
        writeFile(path(games + "/" + configPath + ".yml"),
                  ("game:\n  exe: " + path("Jeux/" + folder + "/drive_c/jeu.exe") +
                   "\n  prefix: " + prefix + "\nsystem: {}\nwine:\n  version: lutris-7.2\n")
                      .toUtf8());
    }
    // The names of the Lutris rows whose prefix is ~/Jeux/<folder>.
    QStringList namesOf(const QString& folder) const {
        QStringList names;
        const std::string windows = path("Jeux/" + folder + "/drive_c/windows").toStdString();
        for (const WinePrefix& prefix : prefixes::findWinePrefixes(
                 prefixes::UserDirectories::ofHome(home_.toStdString()), "Quorbel.ini"))
            if (prefix.manager == Manager::Lutris && prefix.windowsDirectory == windows)
                names << QString::fromStdString(prefix.name);
        return names;
    }

    std::unique_ptr<QTemporaryDir> temporary_;
    QString home_;
};

void TestLutris::init() {
    temporary_ = std::make_unique<QTemporaryDir>();
    QVERIFY(temporary_->isValid());
    home_ = temporary_->path();
}

void TestLutris::findsLutrisWhereverItIs_data() {
    QTest::addColumn<QString>("games");    // the folder the game's file is in
    QTest::addColumn<QString>("database"); // the database that names it
    QTest::addColumn<QString>("decoy");    // a database that names it otherwise, or none
    QTest::addColumn<QString>("settings"); // lutris.conf, or none
    QTest::addColumn<QString>("settingsText");
    QTest::addColumn<QString>("folder"); // a folder made besides, or none
    QTest::addColumn<bool>("listed");
    const QString native = ".local/share/lutris/pga.db";
    const QString flatpakData = kFlatpak + "/data/lutris/pga.db";
    QTest::newRow("native, the configuration folder's games")
        << ".config/lutris/games" << native << ""
        << ""
        << ""
        << "" << true;
    QTest::newRow("native, the data folder's games") << ".local/share/lutris/games" << native << ""
                                                     << ""
                                                     << ""
                                                     << "" << true;
    QTest::newRow("Flatpak without a configuration folder: the data folder's games")
        << kFlatpak + "/data/lutris/games" << flatpakData << ""
        << ""
        << ""
        << "" << true;
    QTest::newRow("Flatpak with a configuration folder: its games")
        << kFlatpak + "/config/lutris/games" << flatpakData << ""
        << ""
        << ""
        << "" << true;
    QTest::newRow("Flatpak with a configuration folder: the data folder's games are not Lutris'")
        << kFlatpak + "/data/lutris/games" << flatpakData << ""
        << ""
        << "" << kFlatpak + "/config/lutris" << false;
    QTest::newRow("native, pga_path of lutris.conf names another database")
        << ".config/lutris/games"
        << "Bibliotheque/lutris.db" << native << ".config/lutris/lutris.conf"
        << "[lutris]\nlibrary_ignores = \nPGA_Path : @HOME@/Bibliotheque/lutris.db \n"
           "width = 800\n"
        << "" << true;
    QTest::newRow("Flatpak, pga_path of the data folder's lutris.conf")
        << kFlatpak + "/data/lutris/games" << kFlatpak + "/data/bibliotheque.db" << flatpakData
        << kFlatpak + "/data/lutris/lutris.conf"
        << "[lutris]\npga_path = @HOME@/" + kFlatpak + "/data/bibliotheque.db\n"
        << "" << true;
    QTest::newRow("pga_path of another section: the usual database")
        << ".config/lutris/games" << native << "Bibliotheque/lutris.db"
        << ".config/lutris/lutris.conf"
        << "[services]\npga_path = @HOME@/Bibliotheque/lutris.db\n[lutris]\nwidth = 800\n"
        << "" << true;
}

void TestLutris::findsLutrisWhereverItIs() {
    QFETCH(QString, games);
    QFETCH(QString, database);
    QFETCH(QString, decoy);
    QFETCH(QString, settings);
    QFETCH(QString, settingsText);
    QFETCH(QString, folder);
    QFETCH(bool, listed);
    addGame(games, "naheulbeuk-1700000000", kFileName);
    makeDatabase(path(database),
                 {{"ancien-1600000000", "Ancien"}, {"naheulbeuk-1700000000", kName}});
    if (!decoy.isEmpty())
        makeDatabase(path(decoy), {{"naheulbeuk-1700000000", "Mauvaise base"}});
    if (!settings.isEmpty())
        writeFile(path(settings), settingsText.replace("@HOME@", home_).toUtf8());
    if (!folder.isEmpty())
        QVERIFY(QDir().mkpath(path(folder)));
    QCOMPARE(namesOf(kFileName), listed ? QStringList{kName} : QStringList{});
}

// Battle.net's installer puts the games installed through it in its own prefix, each with a file
// of its own; the database lists them in the order they were added.
void TestLutris::namesASharedPrefixAfterEachOfItsGames() {
    const QString games = kFlatpak + "/data/lutris/games";
    addGame(games, "a-hearthstone-2", "battlenet");
    addGame(games, "z-battlenet-1", "battlenet", "~/Jeux/battlenet/");
    addGame(games, "m-heroes-3", "battlenet");
    // A file the database no longer lists, left from an earlier installation.
    addGame(games, "battlenet-0", "battlenet");
    makeDatabase(path(kFlatpak + "/data/lutris/pga.db"), {{"z-battlenet-1", "Battle.net"},
                                                          {"a-hearthstone-2", "Hearthstone"},
                                                          {"m-heroes-3", "Heroes of the Storm"}});
    QCOMPARE(namesOf("battlenet"), QStringList{"Battle.net, Hearthstone, Heroes of the Storm"});
}

void TestLutris::leavesTheNamesWithoutADatabaseToTrust_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("name");
    QTest::newRow("no database") << "none" << kFileName;
    QTest::newRow("an empty file") << "empty" << kFileName;
    QTest::newRow("not a database") << "text" << kFileName;
    QTest::newRow("cut after its first page") << "cut" << kFileName;
    QTest::newRow("its games' page overwritten") << "overwritten" << kFileName;
    QTest::newRow("another schema: games without configpath") << "no configpath" << kFileName;
    QTest::newRow("another schema: games is a view") << "view" << kFileName;
    QTest::newRow("a write-ahead log, checkpointed: read") << "wal" << kName;
}

void TestLutris::leavesTheNamesWithoutADatabaseToTrust() {
    QFETCH(QString, damage);
    QFETCH(QString, name);
    const QString games = ".config/lutris/games";
    addGame(games, "naheulbeuk-1700000000", kFileName);
    const QString database = path(".local/share/lutris/pga.db");
    const QList<Row> rows = {{"naheulbeuk-1700000000", kName}};
    if (damage == "no configpath") {
        makeDatabase(database, {}, {}, "CREATE TABLE games (id INTEGER PRIMARY KEY, name TEXT)");
    } else if (damage == "view") {
        makeDatabase(database, {}, {},
                     "CREATE TABLE jeux (name TEXT, configpath TEXT); CREATE VIEW games AS "
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                     "SELECT 'x' AS name, 'naheulbeuk-1700000000' AS configpath FROM n");
    } else if (damage == "wal") {
        makeDatabase(database, rows, "PRAGMA journal_mode = WAL");
    } else if (damage != "none") {
        makeDatabase(database, rows);
        QFile file(database);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        if (damage == "empty")
            bytes.clear();
        else if (damage == "text")
            bytes = "game:\n  prefix: /ailleurs\n";
        else if (damage == "cut")
            bytes.truncate(4096);
        else if (damage == "overwritten")
            bytes.replace(4096, 4096, QByteArray(4096, '\xff'));
        QVERIFY(file.resize(0));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    QCOMPARE(namesOf(kFileName), QStringList{name});
}

void TestLutris::leavesTheNamesWhileLutrisWrites_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("dies");
    QTest::addColumn<bool>("readable"); // the database, meanwhile
    const QString change = "BEGIN; UPDATE games SET name = 'Renommé'; ";
    // A cache too small for the change: SQLite writes the database's file before the commit.
    const QString large = "PRAGMA cache_size = 1; BEGIN; "
                          "INSERT INTO games (name) SELECT hex(zeroblob(900)) FROM games; "
                          "INSERT INTO games (name) SELECT name FROM games; "
                          "INSERT INTO games (name) SELECT name FROM games; "
                          "INSERT INTO games (name) SELECT name FROM games; ";
    QTest::newRow("a writer's lock, nothing changed yet") << "BEGIN IMMEDIATE" << false << false;
    QTest::newRow("a change not committed") << change << false << false;
    QTest::newRow("a change half written to the database") << large << false << false;
    QTest::newRow("a writer that ended in a change half written: its journal beside")
        << large << true << false;
    QTest::newRow("the same, the journal kept between writes")
        << "PRAGMA journal_mode = PERSIST; " + large << true << false;
    // The journal of a change that never reached the database, which SQLite does not roll back.
    QTest::newRow("a writer that ended before it wrote") << change << true << true;
}

// Lutris holds its database while it writes; the search neither waits for it nor reads a database
// that may be half written.
void TestLutris::leavesTheNamesWhileLutrisWrites() {
    QFETCH(QString, sql);
    QFETCH(bool, dies);
    QFETCH(bool, readable);
    addGame(".config/lutris/games", "naheulbeuk-1700000000", kFileName);
    const QString database = path(".local/share/lutris/pga.db");
    makeDatabase(database, {{"naheulbeuk-1700000000", kName}});
    {
        const Writer writer(database, sql, dies);
        QVERIFY(writer.started());
        QCOMPARE(namesOf(kFileName), QStringList{readable ? kName : kFileName});
    }
    // The change rolled back, by its writer or by the next program that opens the database, as
    // Lutris does: the names are read again.
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(database.toUtf8().constData(), &db), SQLITE_OK);
    execute(db, "SELECT count(*) FROM games");
    sqlite3_close(db);
    QCOMPARE(namesOf(kFileName), QStringList{kName});
}

void TestLutris::readsTheDatabaseWithoutTouchingIt() {
    addGame(kFlatpak + "/data/lutris/games", "naheulbeuk-1700000000", kFileName);
    const QString folder = path(kFlatpak + "/data/lutris");
    makeDatabase(folder + "/pga.db", {{"naheulbeuk-1700000000", kName}},
                 "PRAGMA journal_mode = WAL");
    QVERIFY(QFile::setPermissions(folder + "/pga.db", QFileDevice::ReadOwner));
    const auto listing = [&folder] {
        QStringList entries;
        for (const QFileInfo& entry :
             QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            entries << entry.fileName() + " " + QString::number(entry.size()) + " " +
                           entry.lastModified().toString(Qt::ISODateWithMs);
        return entries;
    };
    const QStringList before = listing();
    QTest::qSleep(20); // a write would now move a time
    QCOMPARE(namesOf(kFileName), QStringList{kName});
    QCOMPARE(listing(), before);
}

QTEST_APPLESS_MAIN(TestLutris)
#include "test_lutris.moc"
