// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON reader, over the files Heroic wrote on players' machines and over what damage leaves.
#include "Json.h"

#include <QFile>
#include <QtTest>

using prefixes::JsonStrings;
using prefixes::visitJsonObjects;

namespace {

// Each object's string members as "key=value" joined by ';', one entry per object in visit order.
struct Visited {
    bool whole = false;
    QStringList objects;
};

Visited read(const QByteArray& text) {
    Visited visited;
    visited.whole = visitJsonObjects(std::string_view(text.constData(), std::size_t(text.size())),
                                     [&visited](const JsonStrings& members) {
                                         QStringList pairs;
                                         for (const auto& [key, value] : members)
                                             pairs << QString::fromStdString(key + "=" + value);
                                         visited.objects << pairs.join(';');
                                     });
    return visited;
}

} // namespace

class TestJson : public QObject {
    Q_OBJECT
private slots:
    void readsHeroicsFiles_data();
    void readsHeroicsFiles();
    void decodesEscapes_data();
    void decodesEscapes();
    void visitsInnerObjectsFirstWithTheirOwnStrings();
    void refusesDamagedText_data();
    void refusesDamagedText();
};

void TestJson::readsHeroicsFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("object"); // one object the file holds, as visited
    const QString config = QStringLiteral(".config/heroic/");
    QTest::newRow("legendary's installed games (2 spaces, \\u escape)")
        << config + "legendaryConfig/legendary/installed.json"
        << QString::fromUtf8("app_name=c8dae1ab0570475a8b38a9041e614840;egl_guid=;executable=;"
                             "install_path=@HOME@/hdd2/FalloutNewVegas;launch_parameters=;"
                             "platform=Windows;title=Fallout New Vegas®: Old World Blues;"
                             "version=0.0.0.3");
    QTest::newRow("sideloaded apps (tabs)")
        << config + "sideload_apps/library.json"
        << "executable=@HOME@/Games/Stray/Stray.exe;platform=Windows";
    QTest::newRow("GOG's store cache")
        << ".var/app/com.heroicgameslauncher.hgl/config/heroic/store_cache/gog_library.json"
        << "name=saves;location=<?DOCUMENTS?>\\\\The Witcher 3";
}

void TestJson::readsHeroicsFiles() {
    QFETCH(QString, file);
    QFETCH(QString, object);
    QFile json(QStringLiteral(VELANDOR_FIXTURES_DIR "/heroic-home/") + file);
    QVERIFY(json.open(QIODevice::ReadOnly));
    const Visited visited = read(json.readAll());
    QVERIFY(visited.whole);
    QVERIFY2(visited.objects.contains(object), qPrintable(visited.objects.join('\n')));
}

void TestJson::decodesEscapes_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain and simple escapes")
        << QByteArray(R"({"k": "a\"b\\c\/d\ne\tf"})") << "a\"b\\c/d\ne\tf";
    QTest::newRow("two-byte and three-byte")
        << QByteArray(R"({"k": "\u00e9\u2122"})") << QString::fromUtf8("é™");
    QTest::newRow("surrogate pair")
        << QByteArray(R"({"k": "\ud83c\udfae!"})") << QString::fromUtf8("🎮!");
    QTest::newRow("lone surrogates") << QByteArray(R"({"k": "\ud83c-\udfae\ud83c\u0041"})")
                                     << QString::fromUtf8("\uFFFD-\uFFFD\uFFFDA");
    QTest::newRow("UTF-8 as it stands")
        << QByteArray("{\"k\": \"Pokémon\"}") << QString::fromUtf8("Pokémon");
}

void TestJson::decodesEscapes() {
    QFETCH(QByteArray, text);
    QFETCH(QString, value);
    const Visited visited = read(text);
    QVERIFY(visited.whole);
    QCOMPARE(visited.objects, QStringList{"k=" + value});
}

void TestJson::visitsInnerObjectsFirstWithTheirOwnStrings() {
    const Visited visited =
        read(R"({"a": "1", "inner": {"b": "2", "n": 3, "deep": {}}, "list": [{"c": "3"}, 4,
                 true, null, -1.5e+3], "d": "4", "a": "again"})");
    QVERIFY(visited.whole);
    QCOMPARE(visited.objects, (QStringList{"", "b=2", "c=3", "a=1;d=4;a=again"}));
    JsonStrings members{{"a", "1"}, {"a", "again"}};
    QCOMPARE(*prefixes::jsonString(members, "a"), std::string("1"));
    QCOMPARE(prefixes::jsonString(members, "b"), nullptr);
}

void TestJson::refusesDamagedText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut in an object") << QByteArray(R"({"games": [{"app_name": "a")");
    QTest::newRow("cut in a string") << QByteArray(R"({"title": "Fall)");
    QTest::newRow("cut in an escape") << QByteArray(R"({"title": "\u00)");
    QTest::newRow("text after the value") << QByteArray(R"({"a": "1"} {"b": "2"})");
    QTest::newRow("missing comma") << QByteArray(R"({"a": "1" "b": "2"})");
    QTest::newRow("trailing comma") << QByteArray(R"({"a": ["1",]})");
    QTest::newRow("single quotes") << QByteArray("{'a': 'b'}");
    QTest::newRow("key not a string") << QByteArray(R"({a: "b"})");
    QTest::newRow("raw line end in a string") << QByteArray("{\"a\": \"b\nc\"}");
    QTest::newRow("unknown escape") << QByteArray(R"({"a": "\x41"})");
    QTest::newRow("leading zero") << QByteArray(R"({"a": 01})");
    QTest::newRow("bare word") << QByteArray(R"({"a": yes})");
    QTest::newRow("nested beyond reason") << QByteArray(100000, '[') + QByteArray(100000, ']');
}

void TestJson::refusesDamagedText() {
    QFETCH(QByteArray, text);
    QVERIFY(!read(text).whole);
}

QTEST_GUILESS_MAIN(TestJson)
#include "test_json.moc"
