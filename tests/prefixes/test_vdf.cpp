// SPDX-License-Identifier: GPL-3.0-or-later
// Steam's text VDF, as Steam writes it and as damage leaves it.
#include "Vdf.h"

#include <QtTest>

using prefixes::parseVdf;

class TestVdf : public QObject {
    Q_OBJECT
private slots:
    void readsWhatSteamWrites_data();
    void readsWhatSteamWrites();
    void refusesDamagedText_data();
    void refusesDamagedText();
    void keepsTheFilesOrderAndFindsKeysWithoutCase();
};

void TestVdf::readsWhatSteamWrites_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("path"); // what "0"/"path" (or "1") holds
    QTest::newRow("newer libraryfolders") << QByteArray("\"libraryfolders\"\n{\n\t\"0\"\n\t{\n"
                                                        "\t\t\"path\"\t\t\"/home/me/Steam\"\n"
                                                        "\t\t\"apps\"\n\t\t{\n\t\t}\n\t}\n}\n")
                                          << "/home/me/Steam";
    QTest::newRow("older libraryfolders, CRLF")
        << QByteArray("\"LibraryFolders\"\r\n{\r\n\t\"TimeNextStatsReport\"\t\t\"1\"\r\n"
                      "\t\"0\"\t\t\"/mnt/jeux\"\r\n}\r\n")
        << "/mnt/jeux";
    QTest::newRow("escaped backslashes and quotes")
        << QByteArray("\"libraryfolders\" { \"0\" { \"path\" \"D:\\\\Jeux \\\"Steam\\\"\" } }")
        << "D:\\Jeux \"Steam\"";
    QTest::newRow("comments, conditions and bare words")
        << QByteArray("// written by hand\nlibraryfolders\n{\n\t0 [$LINUX]\n\t{\n\t\tpath "
                      "/srv/steam // the big disk\n\t}\n}\n")
        << "/srv/steam";
    QTest::newRow("UTF-8 name") << QByteArray("\"libraryfolders\"{\"0\"{\"path\"\"/média/é\"}}")
                                << QString::fromUtf8("/média/é");
}

void TestVdf::readsWhatSteamWrites() {
    QFETCH(QByteArray, text);
    QFETCH(QString, path);
    const auto document = parseVdf(text.toStdString());
    QVERIFY(document.has_value());
    const auto& [key, root] = *document;
    QCOMPARE(QString::fromStdString(key).toLower(), "libraryfolders");
    const prefixes::VdfNode* entry = root.child("0");
    QVERIFY(entry != nullptr);
    const auto value = entry->isBlock ? entry->text("path") : std::optional(entry->value);
    QVERIFY(value.has_value());
    QCOMPARE(QString::fromStdString(*value), path);
}

void TestVdf::refusesDamagedText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("block never closed") << QByteArray("\"AppState\"\n{\n\t\"name\"\t\"Jeu\"\n");
    QTest::newRow("cut inside a string") << QByteArray("\"AppState\"\n{\n\t\"name\"\t\"Je");
    QTest::newRow("key without value") << QByteArray("\"AppState\" { \"name\" }");
    QTest::newRow("one brace too many") << QByteArray("\"AppState\" { \"name\" \"Jeu\" } }");
    QTest::newRow("no root block") << QByteArray("\"AppState\" \"Jeu\"");
    QTest::newRow("condition never closed") << QByteArray("\"a\" [$WIN32 { }");
    QTest::newRow("nested beyond reason") << QByteArray("\"a\" ") +
                                                 QByteArray("\"k\" {").repeated(100000).mid(4) +
                                                 QByteArray("}").repeated(100000);
}

void TestVdf::refusesDamagedText() {
    QFETCH(QByteArray, text);
    QVERIFY(!parseVdf(text.toStdString()).has_value());
}

void TestVdf::keepsTheFilesOrderAndFindsKeysWithoutCase() {
    const auto document = parseVdf("\"AppState\" { \"appid\" \"7\" \"Name\" \"Premier\" "
                                   "\"name\" \"Second\" \"InstalledDepots\" { } }");
    QVERIFY(document.has_value());
    const auto& root = document->node;
    QCOMPARE(root.children.size(), std::size_t{4});
    QCOMPARE(root.children[1].key, std::string("Name"));
    QCOMPARE(root.text("NAME"), std::optional<std::string>("Premier"));
    QCOMPARE(root.text("installeddepots"), std::nullopt); // a block, not a string
}

QTEST_GUILESS_MAIN(TestVdf)
#include "test_vdf.moc"
