// SPDX-License-Identifier: GPL-3.0-or-later
// Steam's binary shortcuts.vdf, as Steam wrote it on players' machines and as damage leaves it.
#include "Crc32.h"
#include "ShortcutsVdf.h"

#include <QFile>
#include <QtTest>

using prefixes::parseShortcutsVdf;
using prefixes::SteamShortcut;

namespace {

QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(VELANDOR_FIXTURES_DIR "/steam-shortcuts/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<SteamShortcut> parse(const QByteArray& bytes) {
    return parseShortcutsVdf(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// Binary KeyValues entries, to build the cases real files do not hold.
QByteArray map(const QByteArray& key, const QByteArray& entries) {
    return '\0' + key + '\0' + entries + '\x08';
}
QByteArray string(const QByteArray& key, const QByteArray& value) {
    return '\x01' + key + '\0' + value + '\0';
}
QByteArray int32(const QByteArray& key, quint32 value) {
    QByteArray bytes = '\x02' + key + '\0';
    for (int i = 0; i < 4; ++i)
        bytes += char(value >> (8 * i) & 0xFF);
    return bytes;
}
QByteArray file(const QByteArray& entries) {
    return map("shortcuts", entries) + '\x08';
}

} // namespace

Q_DECLARE_METATYPE(std::vector<SteamShortcut>)

class TestShortcutsVdf : public QObject {
    Q_OBJECT
private slots:
    void readsWhatSteamWrote_data();
    void readsWhatSteamWrote();
    void derivesTheIdThatSteamDerives_data();
    void derivesTheIdThatSteamDerives();
    void readsKeysInAnyCaseAndOrderAndSkipsOtherTypes();
    void givesWhatWasReadBeforeTheDamage_data();
    void givesWhatWasReadBeforeTheDamage();
    void aCutAnywhereGivesTheShortcutsBeforeIt();
};

void TestShortcutsVdf::readsWhatSteamWrote_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<quint32>("id");
    QTest::addColumn<QString>("name");
    auto row = [](const char* tag, const char* file, int count, int index, quint32 id,
                  const char* name) {
        QTest::newRow(tag) << QString::fromUtf8(file) << count << index << id
                           << QString::fromUtf8(name);
    };
    row("Deck, lower-case keys, non-ASCII name", "deck-lowercase-keys.vdf", 18, 8, 2946221396U,
        "Super Mario™ 3D World + Bowser’s Fury");
    row("Deck, appid stored negative", "deck-battle-net.vdf", 9, 1, 2738429330U, "Battle.net");
    row("Deck, sortas key", "deck-sortas.vdf", 22, 0, 2780787571U, "NFS Underground 2");
    row("desktop, last of 30", "arch-desktop.vdf", 30, 29, 3231751411U, "NineSols.exe");
    // Without appid, the id is the one zlib's crc32 gives for Exe and AppName as stored.
    row("no appid, lower-case exe", "windows-without-appid.vdf", 2, 1, 3807997384U,
        "Internet Explorer");
    row("no appid, older file", "windows-older-without-appid.vdf", 30, 1, 2468724663U, "Caesar 3");
}

void TestShortcutsVdf::readsWhatSteamWrote() {
    QFETCH(QString, file);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(quint32, id);
    QFETCH(QString, name);
    const QByteArray bytes = fixture(file);
    QVERIFY(!bytes.isEmpty());
    const auto shortcuts = parse(bytes);
    QCOMPARE(int(shortcuts.size()), count);
    QCOMPARE(shortcuts[std::size_t(index)].id, id);
    QCOMPARE(QString::fromStdString(shortcuts[std::size_t(index)].name), name);
}

// Shortcuts whose stored id is the derived one: with their appid set to 0, the reader finds
// Steam's id again.
void TestShortcutsVdf::derivesTheIdThatSteamDerives_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("index");
    QTest::newRow("non-ASCII name") << "deck-lowercase-keys.vdf" << 8;
    QTest::newRow("Exe with a path and spaces") << "deck-battle-net.vdf" << 4;
}

void TestShortcutsVdf::derivesTheIdThatSteamDerives() {
    QFETCH(QString, file);
    QFETCH(int, index);
    QByteArray bytes = fixture(file);
    const SteamShortcut stored = parse(bytes)[std::size_t(index)];
    int appid = -1;
    for (int i = 0; i <= index; ++i)
        appid = int(bytes.indexOf(QByteArray("\x02"
                                             "appid",
                                             7),
                                  appid + 1));
    QVERIFY(appid >= 0);
    bytes.replace(appid + 7, 4, QByteArray(4, '\0'));
    QCOMPARE(parse(bytes)[std::size_t(index)], stored);
    QCOMPARE(prefixes::crc32("123456789"), 0xCBF43926U); // the check value of zlib's CRC-32
}

void TestShortcutsVdf::readsKeysInAnyCaseAndOrderAndSkipsOtherTypes() {
    const QByteArray tags = map("tags", string("0", "Jeux") + map("plus", string("a", "b")));
    const QByteArray uint64 = '\x07' + QByteArray("LastPlayTime") + '\0' + QByteArray(8, '\x7F');
    const QByteArray float32 = '\x03' + QByteArray("Scale") + '\0' + QByteArray(4, '\x01');
    const auto shortcuts =
        parse(file(map("0", string("EXE", "\"C:\\jeu.exe\"") + tags + uint64 + float32 +
                                string("APPNAME", "Jeu") + int32("AppID", 12345)) +
                   int32("compteur", 2) + // not a shortcut: skipped
                   map("1", int32("appid", 0) + string("AppName", "Dérivé") + string("Exe", "x")) +
                   map("2", string("exe", "sans nom")) + // no name: no row to name
                   map("3", string("appname", "Premier") + string("AppName", "Second"))));
    const std::vector<SteamShortcut> expected = {
        {12345, "Jeu"},
        {prefixes::crc32("xDérivé") | 0x80000000U, "Dérivé"},
        {prefixes::crc32("Premier") | 0x80000000U, "Premier"},
    };
    QCOMPARE(shortcuts, expected);
}

void TestShortcutsVdf::givesWhatWasReadBeforeTheDamage_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    const QByteArray first = map("0", int32("appid", 7) + string("AppName", "Un"));
    const QByteArray second = map("1", int32("appid", 8) + string("AppName", "Deux"));
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("another binary file") << map("screenshots", first) + '\x08' << 0;
    QTest::newRow("a text VDF") << QByteArray("\"shortcuts\"\n{\n}\n") << 0;
    QTest::newRow("unknown type in the second") << file(first + map("1", QByteArray("\x05"
                                                                                    "w\0\0\0",
                                                                                    5)))
                                                << 1;
    QTest::newRow("second never ends")
        << QByteArray(file(first).chopped(2) + second.chopped(1)) << 1;
    QTest::newRow("maps nested without end") << file(first + QByteArray(100000, '\0')) << 1;
    QTest::newRow("a damaged file of a Deck") << fixture("portproton-template-damaged.vdf") << 0;
}

void TestShortcutsVdf::givesWhatWasReadBeforeTheDamage() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QCOMPARE(int(parse(bytes).size()), count);
}

// Every cut of a real file gives the whole shortcuts before the cut, in order, and no other.
void TestShortcutsVdf::aCutAnywhereGivesTheShortcutsBeforeIt() {
    const QByteArray bytes = fixture("deck-lowercase-keys.vdf");
    const auto whole = parse(bytes);
    QCOMPARE(int(whole.size()), 18);
    std::size_t before = 0;
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        const auto part = parse(bytes.left(cut));
        QVERIFY2(part.size() >= before && part.size() <= whole.size(),
                 qPrintable(QString::number(cut)));
        QVERIFY(std::equal(part.begin(), part.end(), whole.begin()));
        before = part.size();
    }
    // The last shortcut's end byte is two bytes before the file's end.
    QCOMPARE(parse(bytes.chopped(2)).size(), whole.size());
    QCOMPARE(parse(bytes.chopped(3)).size(), whole.size() - 1);
}

QTEST_GUILESS_MAIN(TestShortcutsVdf)
#include "test_shortcuts_vdf.moc"
