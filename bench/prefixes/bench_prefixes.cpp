// SPDX-License-Identifier: GPL-3.0-or-later
// Times the Wine prefix search over a home directory made for it: 3 Steam libraries holding 300
// Proton prefixes (100 each, with their app manifests), two Steam accounts with 30 games added by
// hand each (20 of them with a prefix), 50 Lutris games, 20 bottles, and a Lutris Flatpak with
// 50 games named in its database, each a prefix with its registry and Windows directory.
//
// usage: bench_prefixes [DIRECTORY [ROUNDS]] [--drop-caches]
//   (default: $TMPDIR or /tmp, 50 rounds). The home is made in a new folder of DIRECTORY and
//   removed afterwards.
// Prints the first search of the process (cold) and the median of ROUNDS searches after it
// (warm), in wall time and in the process's CPU time (which a busy machine disturbs less). With
// --drop-caches (root only), the kernel's page, dentry and inode caches are dropped before the cold
// search, as after a reboot; without it, "cold" is the process's first search over files the kernel
// has cached. Goals: cold at most 50 ms, warm at most 10 ms.
#include "WinePrefixes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLibraries = 3;
constexpr int kPrefixesPerLibrary = 100;
constexpr int kLutrisGames = 50;
constexpr int kBottles = 20;
constexpr int kAccounts = 2;
constexpr int kShortcutsPerAccount = 30;
constexpr int kShortcutPrefixesPerAccount = 20;
constexpr int kFlatpakLutrisGames = 50;

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void makePrefix(const fs::path& root) {
    fs::create_directories(root / "drive_c/windows/system32");
    writeFile(root / "system.reg", "WINE REGISTRY Version 2\n;; All keys relative to "
                                   "\\\\Machine\n\n#arch=win64\n");
    writeFile(root / "user.reg", "WINE REGISTRY Version 2\n");
    writeFile(root / "drive_c/windows/win.ini", "[fonts]\r\n[extensions]\r\n");
}

// An account's shortcuts.vdf as a Steam Deck writes it (binary KeyValues), with the app ids given.
std::string shortcutsFile(const std::vector<unsigned>& ids) {
    using namespace std::string_literals;
    auto string = [](const std::string& key, const std::string& value) {
        return "\x01"s + key + '\0' + value + '\0';
    };
    auto int32 = [](const std::string& key, unsigned value) {
        std::string bytes = "\x02"s + key + '\0';
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>(value >> (8 * i) & 0xFF);
        return bytes;
    };
    std::string file = "\0shortcuts\0"s;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::string name = "Jeu ajouté " + std::to_string(ids[i]);
        file += '\0' + std::to_string(i) + '\0' + int32("appid", ids[i]) + string("AppName", name) +
                string("Exe", "\"/home/deck/Jeux/" + name + "/jeu.exe\"") +
                string("StartDir", "\"/home/deck/Jeux/" + name + "/\"") + string("icon", "") +
                string("ShortcutPath", "") + string("LaunchOptions", "") + int32("IsHidden", 0) +
                int32("AllowDesktopConfig", 1) + int32("AllowOverlay", 1) + int32("OpenVR", 0) +
                int32("Devkit", 0) + string("DevkitGameID", "") + int32("DevkitOverrideAppID", 0) +
                int32("LastPlayTime", 1700000000) + string("FlatpakAppID", "") + '\0' + "tags" +
                '\0' + string("0", "Quorbel") + '\x08' + '\x08';
    }
    return file + "\x08\x08";
}

// The Lutris Flatpak: its games' files, and their names in its database, as Lutris makes it.
void makeLutrisFlatpak(const fs::path& home) {
    const fs::path lutris = home / ".var/app/net.lutris.Lutris/data/lutris";
    fs::create_directories(lutris);
    sqlite3* db = nullptr;
    if (sqlite3_open((lutris / "pga.db").c_str(), &db) != SQLITE_OK)
        std::abort();
    std::string sql = "CREATE TABLE games (id INTEGER PRIMARY KEY, name TEXT, slug TEXT, "
                      "installer_slug TEXT, parent_slug TEXT, platform TEXT, runner TEXT, "
                      "executable TEXT, directory TEXT, updated DATETIME, lastplayed INTEGER, "
                      "installed INTEGER, installed_at INTEGER, year INTEGER, configpath TEXT, "
                      "has_custom_banner INTEGER, has_custom_icon INTEGER, "
                      "has_custom_coverart_big INTEGER, playtime REAL, hidden INTEGER, service "
                      "TEXT, service_id TEXT, discord_id TEXT, sortname TEXT);";
    for (int game = 0; game < kFlatpakLutrisGames; ++game) {
        const std::string slug = "flatpak-" + std::to_string(game);
        const fs::path prefix = home / "Games/Flatpak" / slug;
        writeFile(lutris / ("games/" + slug + "-1700000000.yml"),
                  "game:\n  exe: " + (prefix / "drive_c/jeu.exe").string() +
                      "\n  prefix: " + prefix.string() +
                      "\nsystem: {}\nwine:\n  version: "
                      "wine-ge-8-26-x86_64\n");
        makePrefix(prefix);
        sql += "INSERT INTO games (name, slug, platform, runner, directory, installed, "
               "configpath) VALUES ('Jeu du Flatpak " +
               std::to_string(game) + "', '" + slug + "', 'Windows', 'wine', '" + prefix.string() +
               "', 1, '" + slug + "-1700000000');";
    }
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_close(db);
}

void makeHome(const fs::path& home) {
    const fs::path steam = home / ".local/share/Steam";
    std::string folders = "\"libraryfolders\"\n{\n";
    for (int library = 0; library < kLibraries; ++library) {
        const fs::path root =
            library == 0 ? steam : home / ("Disques/Disque" + std::to_string(library) + "/Steam");
        folders += "\t\"" + std::to_string(library) + "\"\n\t{\n\t\t\"path\"\t\t\"" +
                   root.string() + "\"\n\t\t\"apps\"\n\t\t{\n";
        for (int game = 0; game < kPrefixesPerLibrary; ++game) {
            const std::string app = std::to_string(100000 + library * 1000 + game);
            folders += "\t\t\t\"" + app + "\"\t\t\"1048576\"\n";
            writeFile(root / ("steamapps/appmanifest_" + app + ".acf"),
                      "\"AppState\"\n{\n\t\"appid\"\t\t\"" + app + "\"\n\t\"name\"\t\t\"Jeu " +
                          app + "\"\n\t\"installdir\"\t\t\"Jeu " + app +
                          "\"\n\t\"InstalledDepots\"\n\t{\n\t\t\"" + app +
                          "1\"\n\t\t{\n\t\t\t\"manifest\"\t\t\"123\"\n\t\t}\n\t}\n}\n");
            makePrefix(root / ("steamapps/compatdata/" + app + "/pfx"));
        }
        folders += "\t\t}\n\t}\n";
    }
    writeFile(steam / "steamapps/libraryfolders.vdf", folders + "}\n");
    for (int account = 0; account < kAccounts; ++account) {
        std::vector<unsigned> ids;
        for (int shortcut = 0; shortcut < kShortcutsPerAccount; ++shortcut) {
            const unsigned id = 0x80000000U + static_cast<unsigned>(account * 1000 + shortcut);
            ids.push_back(id);
            if (shortcut < kShortcutPrefixesPerAccount)
                makePrefix(steam / ("steamapps/compatdata/" + std::to_string(id) + "/pfx"));
        }
        writeFile(steam /
                      ("userdata/" + std::to_string(40000000 + account) + "/config/shortcuts.vdf"),
                  shortcutsFile(ids));
    }
    for (int game = 0; game < kLutrisGames; ++game) {
        const std::string slug = "jeu-" + std::to_string(game);
        const fs::path prefix = home / "Games" / slug;
        writeFile(home / (".config/lutris/games/" + slug + "-1700000000.yml"),
                  "game:\n  exe: " + (prefix / "drive_c/jeu.exe").string() +
                      "\n  prefix: " + prefix.string() +
                      "\nsystem:\n  disable_compositor: true\nwine:\n  version: lutris-7.2\n");
        makePrefix(prefix);
    }
    for (int bottle = 0; bottle < kBottles; ++bottle) {
        const std::string name = "Bouteille" + std::to_string(bottle);
        const fs::path root = home / ".local/share/bottles/bottles" / name;
        writeFile(root / "bottle.yml", "Arch: win64\nCustom_Path: false\nDLLOverrides: {}\n"
                                       "Environment: Application\nName: " +
                                           name + "\nPath: " + name +
                                           "\nRunner: soda-7.0-9\nWindows: win10\n");
        makePrefix(root);
    }
    makeLutrisFlatpak(home);
}

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

struct Timing {
    double wall; // milliseconds
    double cpu;  // milliseconds of this process's CPU time, user and system
};

double cpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

Timing timedSearch(const prefixes::UserDirectories& user, std::size_t& found) {
    const double cpuStart = cpuMilliseconds();
    const auto start = Clock::now();
    found = prefixes::findWinePrefixes(user, "Quorbel.ini").size();
    return {milliseconds(Clock::now() - start), cpuMilliseconds() - cpuStart};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto drop = std::find(arguments.begin(), arguments.end(), "--drop-caches");
    const bool dropCaches = drop != arguments.end();
    if (dropCaches)
        arguments.erase(drop);
    const char* tmp = std::getenv("TMPDIR");
    const fs::path directory = arguments.size() > 0 ? arguments[0] : (tmp ? tmp : "/tmp");
    const int rounds = arguments.size() > 1 ? std::max(1, std::atoi(arguments[1].c_str())) : 50;

    std::string pattern = (directory / "bench-prefixes.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path home = pattern;
    makeHome(home);
    sync();
    if (dropCaches) {
        std::ofstream caches("/proc/sys/vm/drop_caches");
        caches << "3\n";
        if (!caches.flush()) {
            std::fprintf(stderr, "--drop-caches needs root\n");
            fs::remove_all(home);
            return 1;
        }
    }

    const auto user = prefixes::UserDirectories::ofHome(home.string());
    std::size_t found = 0;
    const Timing cold = timedSearch(user, found);
    std::vector<double> warmWall;
    std::vector<double> warmCpu;
    for (int i = 0; i < rounds; ++i) {
        const Timing warm = timedSearch(user, found);
        warmWall.push_back(warm.wall);
        warmCpu.push_back(warm.cpu);
    }
    // The database read, not only the games' files: the Flatpak's games named after it.
    std::size_t named = 0;
    for (const auto& prefix : prefixes::findWinePrefixes(user, "Quorbel.ini"))
        named += prefix.name.starts_with("Jeu du Flatpak ") ? 1U : 0U;
    fs::remove_all(home);

    const std::size_t expected = kLibraries * kPrefixesPerLibrary +
                                 kAccounts * kShortcutPrefixesPerAccount + kLutrisGames + kBottles +
                                 kFlatpakLutrisGames;
    std::printf("prefixes found: %zu of %zu, named by Lutris' database: %zu of %d\n", found,
                expected, named, kFlatpakLutrisGames);
    std::printf("cold (%s): %.2f ms, CPU %.2f ms (goal <= 50)\n",
                dropCaches ? "caches dropped" : "first search of the process", cold.wall, cold.cpu);
    std::printf("warm, median of %d: %.2f ms, CPU %.2f ms (goal <= 10)\n", rounds, median(warmWall),
                median(warmCpu));
    return found == expected && named == std::size_t{kFlatpakLutrisGames} && cold.wall <= 50 &&
                   median(warmWall) <= 10
               ? 0
               : 2;
}
