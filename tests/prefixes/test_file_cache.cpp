// SPDX-License-Identifier: GPL-3.0-or-later
// The managers' files kept across searches: when a kept value may stand for the file, and the
// memory it may take.
#include "FileCache.h"

#include <QtTest>

using prefixes::FileCache;
using prefixes::FileStamp;
using prefixes::WallClock;
using namespace std::chrono_literals;

namespace {

// A version of a file last changed `age` before `now`.
FileStamp stampAged(WallClock::time_point now, std::chrono::nanoseconds modifiedAge,
                    std::chrono::nanoseconds changedAge) {
    auto at = [&](std::chrono::nanoseconds age) {
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>((now - age).time_since_epoch())
                .count());
    };
    return {2049, 131, 512, at(modifiedAge), at(changedAge)};
}

struct Name {
    std::string text;
    std::size_t bytes() const { return sizeof *this + text.capacity(); }
    bool operator==(const Name&) const = default;
};

const std::string kPath = "/home/moi/.local/share/Steam/steamapps/appmanifest_2200.acf";
const WallClock::time_point kNow = WallClock::time_point(1'700'000'000s);

} // namespace

Q_DECLARE_METATYPE(std::chrono::nanoseconds)

class TestFileCache : public QObject {
    Q_OBJECT
private slots:
    void aStampVouchesOnlyForAVersionReadWellAfterItsChange_data();
    void aStampVouchesOnlyForAVersionReadWellAfterItsChange();
    void aKeptValueStandsOnlyForTheVersionItWasReadFrom_data();
    void aKeptValueStandsOnlyForTheVersionItWasReadFrom();
    void aVersionReadTooSoonIsReadAgainAndTakenBackByItsText();
    void staysWithinItsBudget();
};

void TestFileCache::aStampVouchesOnlyForAVersionReadWellAfterItsChange_data() {
    QTest::addColumn<std::chrono::nanoseconds>("modifiedAge");
    QTest::addColumn<std::chrono::nanoseconds>("changedAge");
    QTest::addColumn<bool>("vouches");
    QTest::newRow("changed long before")
        << std::chrono::nanoseconds(1h) << std::chrono::nanoseconds(1h) << true;
    QTest::newRow("just past the window")
        << std::chrono::nanoseconds(prefixes::kRacyWindow + 1ms)
        << std::chrono::nanoseconds(prefixes::kRacyWindow + 1ms) << true;
    QTest::newRow("written in the same second")
        << std::chrono::nanoseconds(200ms) << std::chrono::nanoseconds(200ms) << false;
    QTest::newRow("FAT: two seconds before")
        << std::chrono::nanoseconds(2s) << std::chrono::nanoseconds(2s) << false;
    QTest::newRow("old content, changed status (chmod) just now")
        << std::chrono::nanoseconds(1h) << std::chrono::nanoseconds(1s) << false;
    QTest::newRow("times restored to the past, changed just now")
        << std::chrono::nanoseconds(24h) << std::chrono::nanoseconds(0) << false;
    QTest::newRow("a time ahead of the clock")
        << std::chrono::nanoseconds(-1h) << std::chrono::nanoseconds(-1h) << false;
}

void TestFileCache::aStampVouchesOnlyForAVersionReadWellAfterItsChange() {
    QFETCH(std::chrono::nanoseconds, modifiedAge);
    QFETCH(std::chrono::nanoseconds, changedAge);
    QFETCH(bool, vouches);
    QCOMPARE(prefixes::stampVouches(stampAged(kNow, modifiedAge, changedAge), kNow), vouches);
}

void TestFileCache::aKeptValueStandsOnlyForTheVersionItWasReadFrom_data() {
    QTest::addColumn<int>("field"); // of the stamp that differs, or -1
    QTest::addColumn<bool>("found");
    QTest::newRow("same version") << -1 << true;
    QTest::newRow("another device") << 0 << false;
    QTest::newRow("another file in its place") << 1 << false;
    QTest::newRow("another size") << 2 << false;
    QTest::newRow("content changed") << 3 << false;
    QTest::newRow("changed, times put back") << 4 << false;
}

void TestFileCache::aKeptValueStandsOnlyForTheVersionItWasReadFrom() {
    QFETCH(int, field);
    QFETCH(bool, found);
    FileCache cache;
    const FileStamp read = stampAged(kNow, 1h, 1h);
    cache.keep(kPath, read, kNow, "\"AppState\" { \"name\" \"Tours de Garde\" }",
               Name{"Tours de Garde"}, 64);
    FileStamp now = read;
    switch (field) {
    case 0:
        ++now.device;
        break;
    case 1:
        ++now.inode;
        break;
    case 2:
        ++now.size;
        break;
    case 3:
        now.modified += 1, now.changed += 1;
        break;
    case 4:
        now.changed += 1;
        break;
    }
    QCOMPARE(cache.find<Name>(kPath, now).has_value(), found);
    if (found) {
        QCOMPARE(cache.find<Name>(kPath, now)->text, std::string("Tours de Garde"));
        QVERIFY(!cache.find<std::string>(kPath, now)); // asked as another type
        QVERIFY(!cache.find<Name>(kPath + ".bak", now));
    }
    QVERIFY(!cache.mustReread(kPath, kNow));
}

// A version read in the same second as its change may change again without its stamp showing
// it: its stamp is not taken for it; it is read again at each search (without a look at its
// stamp until the window is past), and its value is taken back only where its text is the same.
void TestFileCache::aVersionReadTooSoonIsReadAgainAndTakenBackByItsText() {
    FileCache cache;
    const std::string text = "\"AppState\" { \"name\" \"Tours de Garde\" }";
    const FileStamp read = stampAged(kNow, 100ms, 100ms);
    cache.keep(kPath, read, kNow, text, Name{"Tours de Garde"}, 64);

    QVERIFY(!cache.find<Name>(kPath, read));
    QVERIFY(cache.mustReread(kPath, kNow + 1s));
    QVERIFY(!cache.mustReread(kPath, kNow + prefixes::kRacyWindow));
    QCOMPARE(cache.findText<Name>(kPath, text), Name{"Tours de Garde"});
    QVERIFY(!cache.findText<Name>(kPath, "\"AppState\" { \"name\" \"Tours de Grade\" }"));

    // Read again once the window is past, the same version: its stamp now vouches for it.
    cache.keep(kPath, read, kNow + prefixes::kRacyWindow, text, Name{"Tours de Garde"}, 64);
    QCOMPARE(cache.find<Name>(kPath, read), Name{"Tours de Garde"});
    QVERIFY(!cache.mustReread(kPath, kNow + prefixes::kRacyWindow));

    // Without a stamp (a file system whose stamps are not to be trusted): by its text only.
    cache.keep(kPath, std::nullopt, kNow + 1h, text, Name{"Tours de Garde"}, 64);
    QVERIFY(!cache.find<Name>(kPath, read));
    QVERIFY(!cache.mustReread(kPath, kNow + 1h));
    QCOMPARE(cache.findText<Name>(kPath, text), Name{"Tours de Garde"});
}

void TestFileCache::staysWithinItsBudget() {
    constexpr std::size_t budget = 64 * 1024;
    FileCache cache(budget);
    const FileStamp stamp = stampAged(kNow, 1h, 1h);
    for (int i = 0; i < 2000; ++i) {
        const std::string path = kPath + "." + std::to_string(i);
        cache.keep(path, stamp, kNow, "", Name{std::string(100, 'x')}, 200);
        QVERIFY(cache.bytes() <= budget);
        QVERIFY(cache.find<Name>(path, stamp)); // the last one is always kept
    }
    QVERIFY(!cache.find<Name>(kPath + ".0", stamp));
    // Racy versions keep their text, which counts too.
    const std::string text(budget / 2, 'x');
    for (int i = 0; i < 10; ++i) {
        cache.keep(kPath + "." + std::to_string(i), stampAged(kNow, 0s, 0s), kNow, text, Name{},
                   64);
        QVERIFY(cache.bytes() <= budget);
    }
    // A value beyond the budget is not kept at all.
    cache.keep(kPath, stamp, kNow, "", Name{}, budget + 1);
    QVERIFY(!cache.find<Name>(kPath, stamp));
    QVERIFY(cache.bytes() <= budget);
}

QTEST_GUILESS_MAIN(TestFileCache)
#include "test_file_cache.moc"
