// SPDX-License-Identifier: GPL-3.0-or-later
// The prefix search over a fixture home directory holding every manager's files, damaged ones
// among them: what it must find, in which order, and what it must skip without a word.
#include "FileCache.h"
#include "FixtureHome.h"
#include "HeldFolders.h"
#include "MountProbes.h"
#include "Reachability.h"
#include "ThreadCount.h"
#include "WinePrefixes.h"

#include <atomic>
#include <cstddef>
#include <fcntl.h>
#include <future>
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pwd.h>
#include <QCryptographicHash>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using prefixes::Manager;
using prefixes::WinePrefix;

Q_DECLARE_METATYPE(Manager)

namespace {

const char* const kFixtureHome = VELANDOR_FIXTURES_DIR "/home";

// Every file and link under `root` with its bytes, to tell that a search changed nothing.
QByteArray treeDigest(const QString& root) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QDirIterator entries(root,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    QStringList paths;
    while (entries.hasNext())
        paths << entries.next();
    paths.sort();
    for (const QString& path : paths) {
        const QFileInfo info(path);
        hash.addData(path.toUtf8());
        hash.addData(QByteArray::number(info.lastModified().toMSecsSinceEpoch()));
        if (info.isFile() && !info.isSymLink()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                hash.addData(file.readAll());
        }
    }
    return hash.result();
}

} // namespace

class TestPrefixes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void findsEachManagersPrefix_data();
    void findsEachManagersPrefix();
    void listsHoldersFirstThenByManagerAndName();
    void skipsDamagedFilesAndWhatIsNoPrefix();
    void keepsAGamesNameWhenWinePrefixNamesItToo();
    void followsTheEnvironmentsBaseDirectories();
    void winePrefixAsWineReadsIt_data();
    void winePrefixAsWineReadsIt();
    void survivesLoopsFifosAndMissingDisks();
    void skipsWhatTheUserMayNotRead();
    void writesNothing();
    void offersAnyFolderNameAndFindsTheFileInAnyCase_data();
    void offersAnyFolderNameAndFindsTheFileInAnyCase();
    void leavesOutAPlaceThatDoesNotAnswer();
    void siblingsBehindASilentMountWaitOnce();
    void answerHoldsForAWindowThenIsAskedAgain();
    void rootThatTheMountTableDoesNotList();
    void placeBehindASilentMountWhateverItsPath_data();
    void placeBehindASilentMountWhateverItsPath();
    void placesLeftOutWhenNoThreadStarts();
    void mountOfAPlace_data();
    void mountOfAPlace();
    void partOfAPrefixOnAnotherMount_data();
    void partOfAPrefixOnAnotherMount();
    void fileOfAPrefixThatIsAMountPoint_data();
    void fileOfAPrefixThatIsAMountPoint();
    void findsTheSameWithoutOpenat2_data();
    void findsTheSameWithoutOpenat2();
    void findsEveryLibraryOfALongList();
    void aChangeBetweenSearchesShowsAsWithoutTheCache_data();
    void aChangeBetweenSearchesShowsAsWithoutTheCache();

private:
    std::vector<WinePrefix> search() const {
        return prefixes::findWinePrefixes(prefixes::UserDirectories::ofHome(home_), "Quorbel.ini");
    }
    std::string windows(const char* relative) const {
        return home_ + "/" + relative + "/drive_c/windows";
    }

    std::unique_ptr<QTemporaryDir> temporary_;
    std::string home_;
};

void TestPrefixes::init() {
    temporary_ = std::make_unique<QTemporaryDir>();
    QVERIFY(temporary_->isValid());
    QVERIFY(copyFixtureHome(QString::fromUtf8(kFixtureHome), temporary_->path()));
    home_ = temporary_->path().toStdString();
    // ~/.steam/steam is a link to the Steam root: the same libraries a second time.
    QVERIFY(QDir().mkpath(temporary_->path() + "/.steam"));
    QVERIFY(QFile::link("../.local/share/Steam", temporary_->path() + "/.steam/steam"));
}

void TestPrefixes::findsEachManagersPrefix_data() {
    QTest::addColumn<Manager>("manager");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("holds");
    auto row = [](const char* tag, Manager manager, const char* name, const char* prefix,
                  bool holds) {
        QTest::newRow(tag) << manager << QString::fromUtf8(name) << QString::fromUtf8(prefix)
                           << holds;
    };
    row("Steam game whose prefix is in another library than its manifest", Manager::Steam,
        "Quorbel Quest", "Disques/Jeux/SteamLibrary/steamapps/compatdata/1234560/pfx", true);
    row("Steam game whose manifest is in a listed library", Manager::Steam, "Tours de Garde",
        ".local/share/Steam/steamapps/compatdata/2200/pfx", false);
    row("Steam library in the older libraryfolders form (Flatpak root)", Manager::Steam,
        "Vieux Jeu", "Disques/Ancien/SteamLibrary/steamapps/compatdata/5500/pfx", false);
    row("Steam root whose library list is damaged (Snap root)", Manager::Steam, "Jeu du Snap",
        "snap/steam/common/.local/share/Steam/steamapps/compatdata/6600/pfx", false);
    row("Steam prefix with a damaged manifest: named after its folder", Manager::Steam, "3300",
        ".local/share/Steam/steamapps/compatdata/3300/pfx", false);
    row("Lutris game in the configuration folder", Manager::Lutris, "dragon", "Games/dragon",
        false);
    row("Lutris game in the data folder, prefix under ~", Manager::Lutris, "ruines", "Games/ruines",
        false);
    row("bottle", Manager::Bottles, "Atelier de peinture", ".local/share/bottles/bottles/Atelier",
        false);
    row("bottle in the custom bottles path", Manager::Bottles, "Cave", "Bouteilles/Cave", false);
    row("bottle of the Flatpak", Manager::Bottles, "Flacon",
        ".var/app/com.usebottles.bottles/data/bottles/bottles/Flacon", false);
    row("Heroic game under Proton", Manager::Heroic, "Fennec Rally",
        "Games/Heroic/Prefixes/default/Fennec Rally/pfx", false);
    row("Heroic game under Wine (Flatpak)", Manager::Heroic, "Ombres",
        "Games/Heroic/Prefixes/default/Ombres", false);
    row("PlayOnLinux prefix", Manager::PlayOnLinux, "Caravane", ".PlayOnLinux/wineprefix/Caravane",
        true);
    row("Wine's default prefix", Manager::Wine, "~/.wine", ".wine", false);
    row("winetricks prefix", Manager::Wine, "outils", ".local/share/wineprefixes/outils", false);
}

void TestPrefixes::findsEachManagersPrefix() {
    QFETCH(Manager, manager);
    QFETCH(QString, name);
    QFETCH(QString, prefix);
    QFETCH(bool, holds);
    const WinePrefix expected{manager, name.toStdString(), windows(prefix.toUtf8().constData()),
                              holds};
    const auto found = search();
    QCOMPARE(std::count(found.begin(), found.end(), expected), 1);
}

void TestPrefixes::listsHoldersFirstThenByManagerAndName() {
    QStringList names;
    for (const WinePrefix& prefix : search())
        names << QString::fromStdString(prefix.name);
    const QStringList expected = {
        "Quorbel Quest",
        "Caravane", // those that hold the settings file
        "3300",
        "Jeu du Snap",
        "Tours de Garde",
        "Vieux Jeu", // Steam
        "dragon",
        "ruines", // Lutris
        "Atelier de peinture",
        "Cave",
        "Flacon", // Bottles
        "Fennec Rally",
        "Ombres", // Heroic
        "outils",
        "~/.wine", // Wine
    };
    QCOMPARE(names, expected);
}

// Each damaged file names a real prefix: only the file's damage can keep it out.
void TestPrefixes::skipsDamagedFilesAndWhatIsNoPrefix() {
    for (const WinePrefix& prefix : search()) {
        const QString directory = QString::fromStdString(prefix.windowsDirectory);
        QVERIFY2(!directory.contains("/Games/casse/"), "half-written Lutris file");
        QVERIFY2(!directory.contains("/Abimee/"), "damaged bottle.yml");
        QVERIFY2(!directory.contains("/Brise/"), "truncated Heroic file");
        QVERIFY2(!directory.contains("/Vide/"), "PlayOnLinux folder without a prefix");
        QVERIFY2(!directory.contains("/4400/"), "Steam compatdata without pfx");
    }
}

void TestPrefixes::keepsAGamesNameWhenWinePrefixNamesItToo() {
    auto user = prefixes::UserDirectories::ofHome(home_);
    user.winePrefix = home_ + "/Games/dragon";
    const auto found = prefixes::findWinePrefixes(user, "Quorbel.ini");
    const auto dragon = std::count_if(found.begin(), found.end(), [&](const WinePrefix& p) {
        return p.windowsDirectory == windows("Games/dragon");
    });
    QCOMPARE(dragon, 1);
    QCOMPARE(found.size(), search().size());

    // A WINEPREFIX of its own is offered, named by its path.
    user.winePrefix = home_ + "/Games/casse";
    const WinePrefix own{Manager::Wine, "~/Games/casse", windows("Games/casse"), false};
    const auto withOwn = prefixes::findWinePrefixes(user, "Quorbel.ini");
    QCOMPARE(std::count(withOwn.begin(), withOwn.end(), own), 1);
}

// The prefix WINEPREFIX names is offered as Wine takes it, and as the writer writes into it:
// an absolute path only (a "~" no shell expanded, or a relative path, Wine refuses).
void TestPrefixes::winePrefixAsWineReadsIt_data() {
    QTest::addColumn<QString>("variable"); // %1: the home directory
    QTest::addColumn<bool>("offered");
    QTest::newRow("absolute") << "%1/Games/casse" << true;
    QTest::newRow("trailing slash") << "%1/Games/casse/" << true;
    QTest::newRow("tilde no shell expanded") << "~/Games/casse" << false;
    QTest::newRow("relative to the home, the working directory") << "Games/casse" << false;
}

void TestPrefixes::winePrefixAsWineReadsIt() {
    QFETCH(QString, variable);
    QFETCH(bool, offered);
    const QString home = QString::fromStdString(home_);
    qputenv("HOME", home.toUtf8());
    qputenv("WINEPREFIX", variable.arg(home).toUtf8());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(home));
    const auto user = prefixes::UserDirectories::current();
    qunsetenv("WINEPREFIX");
    const auto found = prefixes::findWinePrefixes(user, "Quorbel.ini");
    QDir::setCurrent(previous);
    const WinePrefix own{Manager::Wine, "~/Games/casse", windows("Games/casse"), false};
    QCOMPARE(std::count(found.begin(), found.end(), own), offered ? 1 : 0);
}

// Lutris, Bottles and Heroic follow XDG_CONFIG_HOME and XDG_DATA_HOME.
void TestPrefixes::followsTheEnvironmentsBaseDirectories() {
    const QString home = QString::fromStdString(home_);
    QVERIFY(QDir().rename(home + "/.config", home + "/conf"));
    QVERIFY(QDir().rename(home + "/.local", home + "/data"));
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/conf").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/data/share").toUtf8());
    qunsetenv("WINEPREFIX");
    const auto user = prefixes::UserDirectories::current();
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    const auto found = prefixes::findWinePrefixes(user, "Quorbel.ini");
    for (const char* name : {"dragon", "ruines", "Atelier de peinture", "Fennec Rally", "outils"}) {
        QVERIFY2(
            std::any_of(
                found.begin(), found.end(), [&](const WinePrefix& p) { return p.name == name; }),
            name);
    }
}

void TestPrefixes::survivesLoopsFifosAndMissingDisks() {
    const QString home = QString::fromStdString(home_);
    const QString compatdata = home + "/.local/share/Steam/steamapps/compatdata";
    // A folder that is a link to itself, and a prefix's drive that loops.
    QVERIFY(QFile::link("7700", compatdata + "/7700"));
    QVERIFY(QFile::link("drive_c", compatdata + "/2200/pfx/drive_c/windows/boucle"));
    // A FIFO in a game file's place: opening it for reading would wait for a writer forever.
    QCOMPARE(mkfifo((home + "/.config/lutris/games/attente-1.yml").toUtf8().constData(), 0600), 0);
    QCOMPARE(mkfifo((home + "/.config/heroic/GamesConfig/attente.json").toUtf8().constData(), 0600),
             0);
    // Libraries on a disk that is not there, listed in the newer form's file already, and a
    // library that is a loop.
    QVERIFY(QFile::link("Boucle", home + "/Disques/Boucle"));
    QFile list(home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/"
                      "libraryfolders.vdf");
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(("\"LibraryFolders\"\n{\n\t\"1\"\t\t\"" + home +
                "/Disques/Ancien/SteamLibrary\"\n"
                "\t\"2\"\t\t\"" +
                home + "/Disques/Boucle\"\n}\n")
                   .toUtf8());
    list.close();

    // A blocked open would hang here, and the test's time limit would end it.
    const auto found = search();
    QCOMPARE(found.size(), std::size_t{15});
}

// The home, readable by every user, with a copy of the lister at `lister` that they may run: for
// the lister run as another user than root.
static void openHomeToOthers(const QString& home, const QString& lister) {
    QDirIterator folders(home, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    QVERIFY(chmod(home.toUtf8().constData(), 0755) == 0);
    while (folders.hasNext())
        QVERIFY(chmod(folders.next().toUtf8().constData(), 0755) == 0);
    QVERIFY(QFile::copy(PREFIX_LISTER, lister));
    QVERIFY(chmod(lister.toUtf8().constData(), 0755) == 0);
}

// Run as root, the search runs as nobody, for whom the home is another user's; run as a normal
// user, the owner's own permission bits are taken away.
void TestPrefixes::skipsWhatTheUserMayNotRead() {
    const QString home = QString::fromStdString(home_);
    const bool asNobody = geteuid() == 0;
    const mode_t closed = asNobody ? 0700 : 0000;
    const QString lister = home + "/prefix_lister";
    openHomeToOthers(home, lister);
    if (QTest::currentTestFailed())
        return;
    const QStringList unreadable = {
        home + "/.config/lutris/games",                                     // a folder
        home + "/.local/share/bottles/bottles/Atelier/bottle.yml",          // a bottle's settings
        home + "/Disques/Jeux/SteamLibrary/steamapps/appmanifest_2200.acf", // a game's manifest
    };
    for (const QString& path : unreadable)
        QVERIFY(chmod(path.toUtf8().constData(), closed) == 0);
    const auto reopen = qScopeGuard([&] {
        for (const QString& path : unreadable)
            chmod(path.toUtf8().constData(), 0755);
    });

    QProcess process;
    if (asNobody)
        process.start("setpriv",
                      {"--reuid=nobody", "--regid=nogroup", "--clear-groups", lister, home});
    else
        process.start(lister, {home});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QStringList names;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            names << QString::fromUtf8(line.left(line.indexOf('\t')));
    QVERIFY2(!names.contains("dragon"), "Lutris folder nobody may list");
    QVERIFY2(!names.contains("Atelier de peinture"), "bottle.yml nobody may read");
    QVERIFY2(names.contains("2200"), "Steam prefix whose manifest nobody may read");
    // Everything else as before.
    QCOMPARE(names.size(), 13);
    QVERIFY(names.contains("ruines"));
    QVERIFY(names.contains("Quorbel Quest"));
}

void TestPrefixes::writesNothing() {
    const QString home = QString::fromStdString(home_);
    const QByteArray before = treeDigest(home);
    QTest::qSleep(20); // any write would now move a time stamp
    search();
    QCOMPARE(treeDigest(home), before);
}

// Linux takes any name for a folder, and the game inside a prefix never sees its folder's name:
// names Windows would refuse are offered as they are. The settings file is found as the writer
// finds it, without regard to case.
void TestPrefixes::offersAnyFolderNameAndFindsTheFileInAnyCase_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("fileOnDisk"); // in the prefix's Windows directory, or none
    QTest::addColumn<bool>("holds");
    QTest::newRow("trailing dots") << "F.E.A.R."
                                   << "" << false;
    QTest::newRow("trailing space, holding the file") << "Jeu "
                                                      << "Quorbel.ini" << true;
    QTest::newRow("characters Windows refuses") << "Jeu: l'<aube>?"
                                                << "" << false;
    QTest::newRow("file written in capitals") << "Ancien"
                                              << "QUORBEL.INI" << true;
    QTest::newRow("file in another case, trailing dot") << "Vieux."
                                                        << "quorbel.INI" << true;
    QTest::newRow("another file only") << "Autre"
                                       << "Quorbel.ini.bak" << false;
}

void TestPrefixes::offersAnyFolderNameAndFindsTheFileInAnyCase() {
    QFETCH(QString, folder);
    QFETCH(QString, fileOnDisk);
    QFETCH(bool, holds);
    const QString root = QString::fromStdString(home_) + "/.PlayOnLinux/wineprefix/" + folder;
    QVERIFY(QDir().mkpath(root + "/drive_c/windows"));
    QFile registry(root + "/system.reg");
    QVERIFY(registry.open(QIODevice::WriteOnly));
    registry.close();
    if (!fileOnDisk.isEmpty()) {
        QFile file(root + "/drive_c/windows/" + fileOnDisk);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    const auto found = search();
    const WinePrefix expected{Manager::PlayOnLinux, folder.toStdString(),
                              root.toStdString() + "/drive_c/windows", holds};
    QCOMPARE(std::count(found.begin(), found.end(), expected), 1);
    // Holding the file puts it among the first.
    const auto at = std::find(found.begin(), found.end(), expected) - found.begin();
    QCOMPARE(at < 3, holds);
}

namespace {

// A share that stops answering, before the program looks at it or after it answered: every look
// at its mount point waits until it is let go. The looks at it are counted, with the thread of
// the last one, and those stuck there.
struct SilentShare {
    std::string point;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> stuck{0};
    std::atomic<int> looks{0};
    std::atomic<std::thread::id> lastLookThread;
    std::atomic<bool> answering{true};

    ~SilentShare() { letGo(); }
    void letGo() {
        answering = true;
        if (released.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            release.set_value();
        // No look may outlive the test.
        for (int i = 0; i < 500 && stuck.load() > 0; ++i)
            QTest::qSleep(10);
    }
    // The probes of a program whose share is this one; the other mounts are looked at for real.
    std::unique_ptr<prefixes::MountProbes>
    probes(std::chrono::milliseconds patience,
           std::chrono::milliseconds silence = prefixes::kMountSilence) {
        return std::make_unique<prefixes::MountProbes>(
            prefixes::MountProbes::Timing{patience, silence},
            [this](const std::string& path) {
                if (path == point) {
                    ++looks;
                    lastLookThread = std::this_thread::get_id();
                }
                if (path != point || answering)
                    return prefixes::MountProbes::statLook(path);
                ++stuck;
                released.wait();
                --stuck;
            });
    }
    // This machine's mount table, with the share mounted at its point.
    std::vector<prefixes::Mount> mounts() const {
        auto table = prefixes::readMountTable();
        table.push_back({point, "0:4242"});
        return table;
    }
};

// The prefix at `prefix` (WINEPREFIX names it) as a search of the home `home` through `share`'s
// probes finds it; nothing where the search leaves it out.
std::optional<WinePrefix> searchedThrough(SilentShare& share, const std::string& home,
                                          const QString& prefix) {
    const auto probes = share.probes(std::chrono::milliseconds(300));
    prefixes::Reachability reach(*probes, share.mounts());
    auto user = prefixes::UserDirectories::ofHome(home);
    user.winePrefix = prefix.toStdString();
    prefixes::FileCache cache;
    const std::string windows = prefix.toStdString() + "/drive_c/windows";
    for (WinePrefix& found : prefixes::findWinePrefixes(user, "Quorbel.ini", reach, cache))
        if (found.windowsDirectory == windows)
            return std::move(found);
    return std::nullopt;
}

} // namespace

// A Steam library on a share that no longer answers: looking at it blocks. The search gives the
// place up and offers every other prefix.
void TestPrefixes::leavesOutAPlaceThatDoesNotAnswer() {
    QTemporaryDir share;
    QVERIFY(share.isValid());
    const QString library = share.path() + "/SteamLibrary";
    QVERIFY(QDir().mkpath(library + "/steamapps/compatdata/8800/pfx/drive_c/windows"));
    QFile registry(library + "/steamapps/compatdata/8800/pfx/system.reg");
    QVERIFY(registry.open(QIODevice::WriteOnly));
    registry.close();
    QFile list(QString::fromStdString(home_) + "/.local/share/Steam/steamapps/libraryfolders.vdf");
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(
        ("\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + library + "\"\n\t}\n}\n")
            .toUtf8());
    list.close();
    const auto user = prefixes::UserDirectories::ofHome(home_);
    const std::string shareWindows =
        library.toStdString() + "/steamapps/compatdata/8800/pfx/drive_c/windows";
    auto offered = [&](const std::vector<WinePrefix>& found) {
        return std::any_of(found.begin(), found.end(), [&](const WinePrefix& prefix) {
            return prefix.windowsDirectory == shareWindows;
        });
    };

    // While it answers, the share's prefix is offered.
    SilentShare nas;
    nas.point = share.path().toStdString();
    const auto probes = nas.probes(std::chrono::milliseconds(200));
    prefixes::Reachability first(*probes, nas.mounts());
    const auto withShare = prefixes::findWinePrefixes(user, "Quorbel.ini", first);
    QVERIFY(offered(withShare));

    // Then it stops answering, in a program that has not looked at it yet.
    nas.answering = false;
    const auto laterProbes = nas.probes(std::chrono::milliseconds(200));
    prefixes::Reachability later(*laterProbes, nas.mounts());
    const auto found = prefixes::findWinePrefixes(user, "Quorbel.ini", later);
    QVERIFY(!offered(found));
    QCOMPARE(found.size(), withShare.size() - 1);
}

// Five prefixes on one NAS gone away, and the list opened ten times: the first opening waits
// once for the whole mount, the next ones not at all, and one thread stays stuck on it.
void TestPrefixes::siblingsBehindASilentMountWaitOnce() {
    QTemporaryDir share;
    QVERIFY(share.isValid());
    const QStringList siblings = {"a", "b", "c", "d", "e"};
    for (const QString& sibling : siblings)
        QVERIFY(QDir().mkpath(share.path() + "/" + sibling + "/drive_c/windows"));
    SilentShare nas;
    nas.point = share.path().toStdString();
    nas.answering = false;
    const auto probes = nas.probes(prefixes::kMountPatience);
    const int threadsBefore = threadsOfThisProcess();

    QList<qint64> waits;
    for (int opening = 0; opening < 10; ++opening) {
        QElapsedTimer clock;
        clock.start();
        prefixes::Reachability reach(*probes, nas.mounts());
        for (const QString& sibling : siblings)
            QVERIFY(!reach.canLookAt((share.path() + "/" + sibling).toStdString()));
        QVERIFY(reach.canLookAt(home_)); // the home's own mount answers meanwhile
        waits << clock.elapsed();
    }
    qInfo() << "waits (ms):" << waits;
    QVERIFY2(waits[0] >= prefixes::kMountPatience.count() - 50 &&
                 waits[0] <= prefixes::kMountPatience.count() + 500,
             "the first opening waits once for the mount");
    for (int opening = 1; opening < 10; ++opening)
        QVERIFY2(waits[opening] < 100, "a later opening waits on the silent mount");
    QCOMPARE(nas.stuck.load(), 1);
    QCOMPARE(threadsOfThisProcess(), threadsBefore + 1);
}

// A share that answered, then went away: its answer holds for the silence window, after which
// the mount is asked again (by a look on a thread of its own, never by the search's), once:
// one wait, then silent without a wait, and no second thread on it. Back after its silence, it
// answers again.
void TestPrefixes::answerHoldsForAWindowThenIsAskedAgain() {
    using namespace std::chrono_literals;
    constexpr auto patience = 300ms;
    constexpr auto window = 1000ms;
    SilentShare nas;
    nas.point = home_ + "/NAS";
    QVERIFY(QDir().mkpath(QString::fromStdString(nas.point)));
    const auto probes = nas.probes(patience, window);
    const prefixes::Mount mount{nas.point, "0:4242"};
    auto waitedFor = [&](bool answers) {
        QElapsedTimer clock;
        clock.start();
        if (probes->answers(mount) != answers)
            return qint64(-1);
        return clock.elapsed();
    };

    QVERIFY(waitedFor(true) >= 0);
    QCOMPARE(nas.looks.load(), 1);
    nas.answering = false;
    QVERIFY(waitedFor(true) >= 0); // within its window the answer holds, unasked
    QCOMPARE(nas.looks.load(), 1);

    QTest::qSleep(int(window.count()) + 100);
    const qint64 firstWait = waitedFor(false);
    QVERIFY2(firstWait >= patience.count() - 20, qPrintable(QString::number(firstWait)));
    QCOMPARE(nas.looks.load(), 2);
    QVERIFY(nas.lastLookThread.load() != std::this_thread::get_id());
    const qint64 laterWait = waitedFor(false);
    QVERIFY2(laterWait >= 0 && laterWait < 100, qPrintable(QString::number(laterWait)));

    // Still stuck after another window: no other look starts beside it.
    QTest::qSleep(int(window.count()) + 100);
    QVERIFY(waitedFor(false) >= 0);
    QCOMPARE(nas.looks.load(), 2);
    QCOMPARE(nas.stuck.load(), 1);

    // The share back, its silence over: asked again, it answers.
    nas.letGo();
    QVERIFY(waitedFor(true) >= 0);
    QCOMPARE(nas.looks.load(), 3);
}

// In a chroot whose root is no mount point of its own, the mount table lists the mounts made
// inside it and none for the root: the places on the root are there all the same.
void TestPrefixes::rootThatTheMountTableDoesNotList() {
    SilentShare nas;
    nas.point = "/proc";
    const auto probes = nas.probes(std::chrono::milliseconds(300));
    prefixes::Reachability reach(*probes, {{"/proc", "0:21"}, {"/dev", "0:5"}});
    QVERIFY(reach.canLookAt(home_));
    QVERIFY(reach.canLookAt(home_ + "/.local/share"));
}

// Where a place lies is told by the mount table, not by how its path reads: a share mounted
// inside the home, a link to a share, a path that climbs out of the home.
void TestPrefixes::placeBehindASilentMountWhateverItsPath_data() {
    QTest::addColumn<QString>("place"); // under the home; the share is mounted at ~/NAS
    QTest::newRow("share mounted inside the home") << "NAS/Jeu";
    QTest::newRow("link to a share") << "Partage/Jeu";
    QTest::newRow("dot-dot into a share") << ".steam/../NAS/Jeu";
}

void TestPrefixes::placeBehindASilentMountWhateverItsPath() {
    QFETCH(QString, place);
    const QString home = QString::fromStdString(home_);
    QVERIFY(QDir().mkpath(home + "/NAS/Jeu"));
    QVERIFY(QFile::link(home + "/NAS", home + "/Partage"));
    SilentShare nas;
    nas.point = home_ + "/NAS";
    const std::string path = home_ + "/" + place.toStdString();

    const auto answering = nas.probes(std::chrono::milliseconds(300));
    prefixes::Reachability before(*answering, nas.mounts());
    QVERIFY(before.canLookAt(path));

    nas.answering = false;
    const auto silent = nas.probes(std::chrono::milliseconds(300));
    prefixes::Reachability after(*silent, nas.mounts());
    QVERIFY(!after.canLookAt(path));
    QVERIFY(after.canLookAt(home_ + "/.local/share"));
    QCOMPARE(nas.stuck.load(), 1);
}

// No thread left for a probe (the user's process limit reached): the places are left out, and
// the search ends normally, without a word in English. The same search with threads to spare
// finds the prefixes.
void TestPrefixes::placesLeftOutWhenNoThreadStarts() {
    const QString home = QString::fromStdString(home_);
    const QString lister = home + "/prefix_lister";
    openHomeToOthers(home, lister);
    if (QTest::currentTestFailed())
        return;
    // Root is above the limit: the lister runs as nobody, who has no other process.
    const bool asNobody = geteuid() == 0;
    const passwd* nobody = getpwnam("nobody");
    QVERIFY(nobody != nullptr);
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;

    for (const bool limited : {false, true}) {
        QProcess process;
        process.setChildProcessModifier([asNobody, uid, gid, limited] {
            if (asNobody && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
                _exit(3);
            const rlimit one{1, 1};
            if (limited && setrlimit(RLIMIT_NPROC, &one) != 0)
                _exit(4);
        });
        // A sanitized build's leak check at the end needs a thread of its own, which cannot
        // start either.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString asan = environment.value("ASAN_OPTIONS");
        environment.insert("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
        process.setProcessEnvironment(environment);
        process.start(lister, {home});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.readAllStandardError(), QByteArray());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QByteArray listed = process.readAllStandardOutput();
        if (limited)
            QCOMPARE(listed, QByteArray());
        else
            QVERIFY2(listed.contains("Quorbel Quest"), listed.constData());
    }
}

// The mount a place lies on, from a mount table as the kernel writes it: escaped blanks in a
// mount point, a mount hiding another on the same point, a point that only begins like another.
void TestPrefixes::mountOfAPlace_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("device");
    QTest::newRow("the root") << "/"
                              << "8:1";
    QTest::newRow("under the root only") << "/usr/bin"
                                         << "8:1";
    QTest::newRow("a mount point with a blank") << "/media/moi/Mon Disque/Jeux"
                                                << "8:17";
    QTest::newRow("a point that only begins like a mount's") << "/media/moi/Mon Disque2"
                                                             << "8:1";
    QTest::newRow("the later of two mounts on one point") << "/mnt/nas/jeux"
                                                          << "0:52";
    QTest::newRow("a mount inside a mount") << "/home/moi/NAS/x"
                                            << "0:60";
    QTest::newRow("the home's own") << "/home/moi/Jeux"
                                    << "8:2";
}

void TestPrefixes::mountOfAPlace() {
    QFETCH(QString, place);
    QFETCH(QString, device);
    const auto mounts = prefixes::parseMountTable(
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "30 22 8:2 / /home rw,relatime shared:2 - ext4 /dev/sda2 rw\n"
        "41 22 8:17 / /media/moi/Mon\\040Disque rw,nosuid - vfat /dev/sdb1 rw\n"
        "damaged line\n"
        "50 22 0:51 / /mnt/nas rw - nfs4 nas:/old rw\n"
        "51 50 0:52 / /mnt/nas rw - nfs4 nas:/jeux rw\n"
        "60 30 0:60 / /home/moi/NAS rw - cifs //nas/jeux rw\n");
    QCOMPARE(mounts.size(), std::size_t(6));
    const prefixes::Mount* mount = prefixes::mountOf(mounts, place.toStdString());
    QVERIFY(mount != nullptr);
    QCOMPARE(QString::fromStdString(mount->device), device);
}

namespace {

// A file, with the folders it needs.
bool makeFile(const QString& path, const QByteArray& bytes = {}) {
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(bytes) == bytes.size();
}

// The search's results, one line each, to compare and to show.
QStringList described(const std::vector<WinePrefix>& found) {
    QStringList lines;
    for (const WinePrefix& prefix : found)
        lines << QStringLiteral("%1 %2 %3%4")
                     .arg(int(prefix.manager))
                     .arg(QString::fromStdString(prefix.name),
                          QString::fromStdString(prefix.windowsDirectory),
                          prefix.holdsSettingsFile ? QStringLiteral(" (holds)") : QString());
    return lines;
}

} // namespace

// One part of a prefix lies on another mount, behind a link: the search gets there all the same
// while that mount answers, and never looks at it once it does not (a NAS gone away). Another
// mount than the home's is /dev/shm, a tmpfs of its own.
void TestPrefixes::partOfAPrefixOnAnotherMount_data() {
    QTest::addColumn<QString>("part"); // what lies on the other mount
    QTest::addColumn<bool>("answers");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("holds");
    for (const bool answers : {true, false}) {
        const char* state = answers ? "answers" : "silent";
        QTest::addRow("prefix's folder, %s", state) << "prefix" << answers << answers << false;
        QTest::addRow("Windows directory, %s", state) << "windows" << answers << answers << false;
        QTest::addRow("registry, %s", state) << "registry" << answers << answers << false;
        QTest::addRow("settings file, %s", state) << "settings" << answers << true << answers;
    }
}

void TestPrefixes::partOfAPrefixOnAnotherMount() {
    QFETCH(QString, part);
    QFETCH(bool, answers);
    QFETCH(bool, offered);
    QFETCH(bool, holds);
    QTemporaryDir shm(QStringLiteral("/dev/shm/velandor-XXXXXX"));
    QVERIFY(shm.isValid());
    const QString other = QFileInfo(shm.path()).canonicalFilePath();
    struct stat homeInfo {};
    struct stat otherInfo {};
    QVERIFY(stat(home_.c_str(), &homeInfo) == 0);
    QVERIFY(stat(other.toUtf8().constData(), &otherInfo) == 0);
    QVERIFY2(homeInfo.st_dev != otherInfo.st_dev, "/dev/shm lies on the home's own mount");

    const QString home = QString::fromStdString(home_);
    QString prefix = home + "/Lien";
    if (part == "prefix") {
        QVERIFY(makeFile(other + "/Lien/system.reg"));
        QVERIFY(QDir().mkpath(other + "/Lien/drive_c/windows"));
        QVERIFY(QFile::link(other, home + "/Partage"));
        prefix = home + "/Partage/Lien";
    } else {
        QVERIFY(QDir().mkpath(prefix));
        QVERIFY(QDir().mkpath((part == "windows" ? other : prefix) + "/drive_c/windows"));
        if (part == "windows")
            QVERIFY(QFile::link(other + "/drive_c", prefix + "/drive_c"));
        QVERIFY(makeFile((part == "registry" ? other : prefix) + "/system.reg"));
        if (part == "registry")
            QVERIFY(QFile::link(other + "/system.reg", prefix + "/system.reg"));
        if (part == "settings") {
            QVERIFY(makeFile(other + "/Quorbel.ini"));
            QVERIFY(QFile::link(other + "/Quorbel.ini", prefix + "/drive_c/windows/Quorbel.ini"));
        }
    }

    SilentShare share;
    const auto table = prefixes::readMountTable();
    const prefixes::Mount* mount = prefixes::mountOf(table, other.toStdString());
    QVERIFY(mount != nullptr);
    share.point = mount->point;
    share.answering = answers;
    const std::optional<WinePrefix> at = searchedThrough(share, home_, prefix);
    QCOMPARE(at.has_value(), offered);
    if (offered)
        QCOMPARE(at->holdsSettingsFile, holds);
    QCOMPARE(share.stuck.load(), answers ? 0 : 1); // the silent mount was asked, once
}

// A file of a prefix that is itself a mount point (a file bind-mounted from a share): looking at
// it, even without following links, enters the mount, which must have answered.
void TestPrefixes::fileOfAPrefixThatIsAMountPoint_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("holds");
    QTest::newRow("registry, answers") << "system.reg" << true << true << true;
    QTest::newRow("registry, silent") << "system.reg" << false << false << false;
    QTest::newRow("settings file, answers")
        << "drive_c/windows/Quorbel.ini" << true << true << true;
    QTest::newRow("settings file, silent")
        << "drive_c/windows/Quorbel.ini" << false << true << false;
}

void TestPrefixes::fileOfAPrefixThatIsAMountPoint() {
    QFETCH(QString, file);
    QFETCH(bool, answers);
    QFETCH(bool, offered);
    QFETCH(bool, holds);
    const QString prefix = QString::fromStdString(home_) + "/Lien";
    QVERIFY(makeFile(prefix + "/system.reg"));
    QVERIFY(makeFile(prefix + "/drive_c/windows/Quorbel.ini"));
    SilentShare share;
    share.point = (prefix + "/" + file).toStdString();
    share.answering = answers;
    const std::optional<WinePrefix> at = searchedThrough(share, home_, prefix);
    QCOMPARE(at.has_value(), offered);
    if (offered)
        QCOMPARE(at->holdsSettingsFile, holds);
    QCOMPARE(share.stuck.load(), answers ? 0 : 1);
}

namespace {

// Makes openat2(2) fail with `error` in this process and those it starts, as an older kernel
// (ENOSYS) or a sandbox (EPERM) does; true when it does.
bool refuseOpenat2(int error) {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (unsigned(error) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{sizeof filter / sizeof *filter, filter};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        return false;
    return syscall(SYS_openat2, AT_FDCWD, "/", nullptr, 0) == -1 && errno == error;
}

} // namespace

// Without openat2, every place is walked to name by name: the same prefixes, the same names.
void TestPrefixes::findsTheSameWithoutOpenat2_data() {
    QTest::addColumn<int>("error");
    QTest::newRow("kernel before 5.6") << ENOSYS;
    QTest::newRow("sandbox that refuses it") << EPERM;
}

void TestPrefixes::findsTheSameWithoutOpenat2() {
    QFETCH(int, error);
    auto list = [&](bool refused) {
        QProcess process;
        if (refused)
            process.setChildProcessModifier([error] {
                if (!refuseOpenat2(error))
                    _exit(3);
            });
        process.start(PREFIX_LISTER, {QString::fromStdString(home_)});
        if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit)
            return QByteArray("did not end");
        return process.readAllStandardOutput() + "exit " + QByteArray::number(process.exitCode());
    };
    const QByteArray listed = list(false);
    QCOMPARE(listed.count('\n'), 15);
    QCOMPARE(list(true), listed);
}

// A library list longer than the folders one search holds open at once: every library is
// searched, and the descriptors the search takes stay few, for the program's other threads.
void TestPrefixes::findsEveryLibraryOfALongList() {
    const QString home = QString::fromStdString(home_);
    const int libraries = int(prefixes::HeldFolders::kMostHeld) + 20;
    QByteArray list = "\"libraryfolders\"\n{\n";
    for (int library = 0; library < libraries; ++library) {
        const QString root = home + "/Bibliotheques/" + QString::number(library);
        const QString pfx =
            root + "/steamapps/compatdata/" + QString::number(70000 + library) + "/pfx";
        QVERIFY(makeFile(pfx + "/system.reg"));
        QVERIFY(QDir().mkpath(pfx + "/drive_c/windows"));
        list += "\t\"" + QByteArray::number(library) + "\"\n\t{\n\t\t\"path\"\t\t\"" +
                root.toUtf8() + "\"\n\t}\n";
    }
    QVERIFY(makeFile(home + "/.local/share/Steam/steamapps/libraryfolders.vdf", list + "}\n"));

    QProcess process;
    process.setChildProcessModifier([] {
        const rlimit few{prefixes::HeldFolders::kMostHeld + 32,
                         prefixes::HeldFolders::kMostHeld + 32};
        if (setrlimit(RLIMIT_NOFILE, &few) != 0)
            _exit(3);
    });
    process.start(PREFIX_LISTER, {home});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitCode(), 0);
    const QByteArray listed = process.readAllStandardOutput();
    for (int library = 0; library < libraries; ++library) {
        const QByteArray line = QByteArray::number(70000 + library) + "\t";
        QVERIFY2(listed.contains("\n" + line), line.constData());
    }
}

namespace {

// Rewrites `path` with `from` replaced by `to`; with `keepTimes`, its times are put back, as a
// copy that keeps times (rsync -t, a restored backup) leaves them.
bool rewrite(const QString& path, const QByteArray& from, const QByteArray& to,
             bool keepTimes = false) {
    struct stat before {};
    QFile file(path);
    if (stat(QFile::encodeName(path).constData(), &before) != 0 || !file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    if (!bytes.contains(from))
        return false;
    bytes.replace(from, to);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    const timespec times[2] = {before.st_atim, before.st_mtim};
    return !keepTimes || utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace

// The files the search keeps across searches never show an older state than the disk's: right
// after the first search (in the same second, when no stamp can vouch for what was read), and
// an hour later (when the stamps vouch for it).
void TestPrefixes::aChangeBetweenSearchesShowsAsWithoutTheCache_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("vouched");
    for (const char* change : {"game renamed", "game renamed, times kept", "Lutris prefix moved",
                               "bottle renamed", "settings file in capitals", "prefix removed"}) {
        QTest::addRow("%s, in the same second", change) << change << false;
        QTest::addRow("%s, an hour later", change) << change << true;
    }
}

void TestPrefixes::aChangeBetweenSearchesShowsAsWithoutTheCache() {
    QFETCH(QString, change);
    QFETCH(bool, vouched);
    const auto user = prefixes::UserDirectories::ofHome(home_);
    auto searchWith = [&](prefixes::FileCache& cache) {
        prefixes::Reachability reach(prefixes::MountProbes::shared(), prefixes::readMountTable());
        return described(prefixes::findWinePrefixes(user, "Quorbel.ini", reach, cache));
    };
    const auto later = vouched ? std::chrono::hours(1) : std::chrono::hours(0);
    prefixes::FileCache cache(prefixes::FileCache::kBudget,
                              [later] { return prefixes::WallClock::now() + later; });
    const QStringList before = searchWith(cache);

    const QString home = QString::fromStdString(home_);
    const QString manifest = home + "/Disques/Jeux/SteamLibrary/steamapps/appmanifest_2200.acf";
    if (change == "game renamed") {
        QVERIFY(
            rewrite(manifest, "\"name\"\t\t\"Tours de Garde\"", "\"name\"\t\t\"Tours de Grade\""));
    } else if (change == "game renamed, times kept") {
        QVERIFY(rewrite(manifest, "\"name\"\t\t\"Tours de Garde\"",
                        "\"name\"\t\t\"Tours de Grade\"", true));
    } else if (change == "Lutris prefix moved") {
        QVERIFY(QDir().rename(home + "/Games/dragon", home + "/Games/dragonne"));
        QVERIFY(rewrite(home + "/.config/lutris/games/dragon-1700000000.yml", "Games/dragon\n",
                        "Games/dragonne\n"));
    } else if (change == "bottle renamed") {
        QVERIFY(rewrite(home + "/.local/share/bottles/bottles/Atelier/bottle.yml",
                        "Name: Atelier de peinture", "Name: Atelier de dessin"));
    } else if (change == "settings file in capitals") {
        QVERIFY(makeFile(home + "/Games/dragon/drive_c/windows/QUORBEL.INI"));
    } else if (change == "prefix removed") {
        // Its game's file, unchanged, still names it.
        QVERIFY(QDir(home + "/Games/ruines").removeRecursively());
    }

    const QStringList after = searchWith(cache);
    prefixes::FileCache none;
    QCOMPARE(after, searchWith(none));
    QVERIFY(after != before);
}

QTEST_GUILESS_MAIN(TestPrefixes)
#include "test_prefixes.moc"
