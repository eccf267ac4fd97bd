// SPDX-License-Identifier: GPL-3.0-or-later
// Lutris keeps its library in an SQLite database. The search reads the file's bytes as it reads
// every other file, and SQLite opens them in memory (sqlite3_deserialize): opening Lutris' own
// file would take locks that make Lutris wait, and could leave a journal or a -shm file beside it.
// What SQLite's locks and journal show of a write is looked at instead, without taking a lock.
#include "LutrisDatabase.h"

#include "HeldFolders.h"

#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

namespace prefixes {

namespace {

// The header fields that tell a database in write-ahead-log mode (2), which SQLite would not read
// from memory: taken as the legacy mode (1), the file reads as of its last checkpoint.
constexpr std::size_t kWriteVersion = 18;
constexpr std::size_t kReadVersion = 19;

// A bound on the work one reading may take, in SQLite's virtual-machine steps: a table of a few
// thousand games needs a small part of it.
constexpr int kStepsPerCheck = 1000;
constexpr int kMostChecks = 20'000;

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, Closer>;
using Statement = std::unique_ptr<sqlite3_stmt, Closer>;

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return Statement(statement);
}

std::string textOf(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text != nullptr
               ? std::string(reinterpret_cast<const char*>(text),
                             static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
               : std::string();
}

// An ordinary table named `games`: not a view or a virtual table, whose reading could run on.
bool hasGamesTable(sqlite3* db) {
    const Statement statement =
        prepare(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'games' "
                    "AND sql NOT LIKE 'CREATE VIRTUAL%'");
    return statement && sqlite3_step(statement.get()) == SQLITE_ROW;
}

bool journalShowsAWrite(std::string_view journal) {
    // SQLite's own rule: the journal's header starts with its magic number once the journal is
    // complete enough for the database's file to be written, and a write that ends clears it
    // ("persist"), empties the journal ("truncate") or removes it ("delete").
    return !journal.empty() && journal.front() != 0;
}

// A database is bigger than the managers' other files: every game of the user's stores that Lutris
// has listed has a row of its own, with the store's details.
constexpr std::size_t kDatabaseCap = 32 * 1024 * 1024;

// SQLite's locks, on bytes past the first gigabyte of the database's file: a writer holds the
// reserved byte while it prepares a change, and the pending byte while it waits to write or
// writes.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kReservedByte = kPendingByte + 1;

// Whether another program holds the database at `path` to write it: asked of the kernel, which
// tells the lock without taking one.
bool heldByAWriter(HeldFolders& folders, const std::string& path) {
    const int fd = folders.open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kPendingByte;
    lock.l_len = kReservedByte - kPendingByte + 1;
    const bool held = fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    close(fd);
    return held;
}

// Whether SQLite's journal beside the database at `path` shows a write under way (or one that
// ended with its program), in which the database's file may be half old and half new.
bool journalShowsAWriteOf(HeldFolders& folders, const std::string& path) {
    const int fd = folders.open(path + "-journal", O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    char header[8] = {}; // the magic number
    const ssize_t got = pread(fd, header, sizeof header, 0);
    close(fd);
    return got > 0 && journalShowsAWrite(std::string_view(header, static_cast<std::size_t>(got)));
}

bool writeUnderWay(HeldFolders& folders, const std::string& path) {
    return heldByAWriter(folders, path) || journalShowsAWriteOf(folders, path);
}

} // namespace

std::size_t LutrisNames::bytes() const {
    std::size_t total = sizeof *this;
    for (const auto& [configPath, game] : byConfigPath)
        total += 64 + configPath.capacity() + game.name.capacity();
    return total;
}

LutrisNames readLutrisNames(const std::string& database) {
    LutrisNames names;
    if (database.size() <= kReadVersion)
        return names;
    // SQLite reads the bytes in place, for as long as the connection lasts, and never writes
    // them (SQLITE_DESERIALIZE_READONLY): only a database in write-ahead-log mode is copied, to
    // be read as of its last checkpoint.
    std::string walCopy;
    const std::string* image = &database;
    if (database[kWriteVersion] == 2 && database[kReadVersion] == 2) {
        walCopy = database;
        walCopy[kWriteVersion] = walCopy[kReadVersion] = 1;
        image = &walCopy;
    }

    sqlite3* opened = nullptr;
    if (sqlite3_open_v2(":memory:", &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(opened);
        return names;
    }
    const Database db(opened);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    int checks = 0;
    sqlite3_progress_handler(
        db.get(), kStepsPerCheck,
        [](void* count) { return ++*static_cast<int*>(count) > kMostChecks ? 1 : 0; }, &checks);
    const auto size = static_cast<sqlite3_int64>(image->size());
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(image->data()));
    if (sqlite3_deserialize(db.get(), "main", bytes, size, size, SQLITE_DESERIALIZE_READONLY) !=
            SQLITE_OK ||
        !hasGamesTable(db.get()))
        return names;

    const Statement rows = prepare(db.get(), "SELECT configpath, name FROM games ORDER BY rowid");
    if (!rows)
        return names; // another schema
    std::size_t order = 0;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
        std::string configPath = textOf(rows.get(), 0);
        std::string name = textOf(rows.get(), 1);
        if (!configPath.empty() && !name.empty())
            names.byConfigPath.try_emplace(std::move(configPath),
                                           LutrisNames::Game{std::move(name), order++});
    }
    if (step != SQLITE_DONE)
        return {}; // damaged past some rows: none of them is trusted
    return names;
}

LutrisNames lutrisNamesIn(HeldFolders& folders, const std::string& path) {
    if (writeUnderWay(folders, path))
        return {};
    auto names = folders.parsed<LutrisNames>(path, readLutrisNames, kDatabaseCap);
    if (!names || writeUnderWay(folders, path))
        return {};
    return std::move(*names);
}

} // namespace prefixes
