// SPDX-License-Identifier: GPL-3.0-or-later
// The directory field's list of Wine prefixes on the real main window, over a fixture home
// directory with every game manager's files: opened by key or by its button, a game chosen, and
// Configurer writing into that game's prefix; Escape closes the list and nothing else.
#include "DirectoryList.h"
#include "FixtureHome.h"
#include "MessageDialog.h"
#include "PlayersHome.h"
#include "Settle.h"
#include "StartedProgram.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

const QString kSteamGame = QStringLiteral("Steam — Tours de Garde");
const QString kSearching = QStringLiteral("Recherche des préfixes…");

void makePrefix(const QString& root) {
    QVERIFY(QDir().mkpath(root + QStringLiteral("/drive_c/windows")));
    QFile registry(root + QStringLiteral("/system.reg"));
    QVERIFY(registry.open(QIODevice::WriteOnly));
    registry.write("WINE REGISTRY Version 2\n");
}

} // namespace

class TestPrefixList : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

    void openWithF4() {
        directoryField()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), directoryField());
        QTest::keyClick(directoryField(), Qt::Key_F4);
        QTRY_VERIFY(openList() != nullptr);
        // The rows come from a search of their own.
        QTRY_VERIFY(!listRows().isEmpty() && listRows() != QStringList{kSearching});
    }
    // Down to the row shown as `text`, and Enter: the field gets that row's directory.
    void choose(const QString& text) {
        const auto target = listRows().indexOf(text);
        QVERIFY2(target >= 0, qPrintable(text));
        for (qsizetype i = openList()->currentRow(); i < target; ++i)
            keyToList(Qt::Key_Down);
        keyToList(Qt::Key_Return);
        QTRY_VERIFY(openList() == nullptr);
    }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        QVERIFY(becomeFixtureUser(
            QStringLiteral(VELANDOR_SOURCE_DIR "/tests/prefixes/fixtures/home"), home_.path()));
    }

    void init() {
        forms::MessageDialogSeam::clear();
        for (int i = 0; i < 3; ++i)
            forms::MessageDialogSeam::setNextAnswer(forms::IdOk);
        directoryField()->setText(QStringLiteral("C:\\Windows"));
        FormPrincipal->Show();
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
    }

    void cleanup() {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->hide();
    }

    void opens_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
        QTest::newRow("the arrow button") << 0 << 0;
    }
    void opens() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        directoryField()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), directoryField());
        if (key != 0) {
            QTest::keyClick(directoryField(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        } else {
            auto* arrow = directoryField()->findChild<QToolButton*>();
            QVERIFY(arrow != nullptr);
            QVERIFY(arrow->isVisible());
            QVERIFY(directoryField()->rect().contains(arrow->geometry()));
            QCOMPARE(arrow->accessibleName(),
                     QStringLiteral("Afficher les répertoires Windows des préfixes Wine"));
            QTest::mouseClick(arrow, Qt::LeftButton);
        }
        QTRY_VERIFY(openList() != nullptr);
        QCOMPARE(openList()->accessibleName(),
                 QStringLiteral("Répertoires Windows des préfixes Wine"));
        // Below the field, and the field's text untouched.
        QCOMPARE(openList()->geometry().top(),
                 directoryField()->mapToGlobal(QPoint(0, directoryField()->height())).y());
        QCOMPARE(directoryField()->text(), QStringLiteral("C:\\Windows"));
    }

    // Every manager, named in French, those that hold the settings file first.
    void rowsNameManagerAndGame() {
        openWithF4();
        const QStringList shown = listRows();
        QCOMPARE(shown.size(), 15);
        QCOMPARE(shown.mid(0, 2), (QStringList{"Steam — Quorbel Quest", "PlayOnLinux — Caravane"}));
        for (const char* row :
             {"Steam — Tours de Garde", "Lutris — dragon", "Bottles — Atelier de peinture",
              "Heroic — Fennec Rally", "Wine — ~/.wine"})
            QVERIFY2(shown.contains(QString::fromUtf8(row)), row);
    }

    void chosenSteamGameGetsTheSettingsFile() {
        openWithF4();
        const auto target = listRows().indexOf(kSteamGame);
        QVERIFY(target > 0);
        QCOMPARE(openList()->currentRow(), 0);
        for (qsizetype i = 0; i < target; ++i)
            keyToList(Qt::Key_Down);
        keyToList(Qt::Key_Return);
        QTRY_VERIFY(openList() == nullptr);

        const QString windows =
            home_.path() + QStringLiteral("/.local/share/Steam/steamapps/compatdata/2200/pfx/"
                                          "drive_c/windows");
        QCOMPARE(directoryField()->text(), windows);
        QTRY_COMPARE(FormPrincipal->focusWidget(), directoryField());

        pressConfigurer();
        QFile written(windows + QStringLiteral("/Quorbel.ini"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("[setup]\r\nwm=134\r\ngrmf=4\r\ngrmode=1\r\n"));
        QCOMPARE(forms::MessageDialogSeam::shown().size(), 1);
        QCOMPARE(forms::MessageDialogSeam::shown()[0].kind, forms::MessageKind::Information);
        QVERIFY(written.remove());
    }

    void escapeClosesOnlyTheList() {
        QSignalSpy quitter(controlOf<QAbstractButton>(FormPrincipal, "BtnQuitter"),
                           &QAbstractButton::clicked);
        openWithF4();
        keyToList(Qt::Key_Down);
        keyToList(Qt::Key_Escape);
        QTRY_VERIFY(openList() == nullptr);
        QVERIFY(settled());
        QCOMPARE(quitter.count(), 0);
        QVERIFY(FormPrincipal->isVisible());
        QCOMPARE(directoryField()->text(), QStringLiteral("C:\\Windows"));
        // The field has the window's focus back (the offscreen platform may leave the window
        // inactive once a popup has gone).
        QTRY_COMPARE(FormPrincipal->focusWidget(), directoryField());
    }

    // A game installed while the program runs shows at the next opening.
    void readAgainAtEachOpening() {
        openWithF4();
        QVERIFY(!listRows().contains(QStringLiteral("Lutris — nouveau")));
        keyToList(Qt::Key_Escape);
        QTRY_VERIFY(openList() == nullptr);

        const QString prefix = home_.path() + QStringLiteral("/Games/nouveau");
        QVERIFY(QDir().mkpath(prefix + QStringLiteral("/drive_c/windows")));
        QFile registry(prefix + QStringLiteral("/system.reg"));
        QVERIFY(registry.open(QIODevice::WriteOnly));
        registry.write("WINE REGISTRY Version 2\n");
        registry.close();
        QFile game(home_.path() + QStringLiteral("/.config/lutris/games/nouveau-1700000400.yml"));
        QVERIFY(game.open(QIODevice::WriteOnly));
        game.write("game:\n  prefix: " + QFile::encodeName(prefix) + "\n");
        game.close();

        openWithF4();
        QVERIFY(listRows().contains(QStringLiteral("Lutris — nouveau")));
        QVERIFY(QDir(prefix).removeRecursively());
        QVERIFY(game.remove());
    }

    void folderNamesWindowsWouldRefuse_data();
    void folderNamesWindowsWouldRefuse();
    void fileInCapitalsComesFirstAndIsUpdated();
    void playersOwnGameByItsNameGetsTheFile_data();
    void playersOwnGameByItsNameGetsTheFile();

    void oneLineWhenNothingIsFound() {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        qputenv("HOME", QFile::encodeName(empty.path()));
        openWithF4();
        const QStringList shown = listRows();
        qputenv("HOME", QFile::encodeName(home_.path()));
        QCOMPARE(shown, QStringList{QStringLiteral("Aucun préfixe Wine trouvé")});
        keyToList(Qt::Key_Return); // nothing to choose: the list closes, the field stays
        QTRY_VERIFY(openList() == nullptr);
        QCOMPARE(directoryField()->text(), QStringLiteral("C:\\Windows"));
    }
};

// A prefix is offered whatever its folder is named on disk, and Configurer writes where it was
// offered: the folder's name is this machine's, not the game's.
void TestPrefixList::folderNamesWindowsWouldRefuse_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("trailing dots") << QStringLiteral("F.E.A.R.");
    QTest::newRow("trailing space") << QStringLiteral("Jeu ");
    // A backslash is a character of a folder's name on this machine, not a separator.
    QTest::newRow("backslash") << QStringLiteral("AC\\DC");
    QTest::newRow("dot-dot between backslashes") << QStringLiteral("p\\..\\..\\evil");
}
void TestPrefixList::folderNamesWindowsWouldRefuse() {
    QFETCH(QString, folder);
    const QString root = home_.path() + QStringLiteral("/.PlayOnLinux/wineprefix/") + folder;
    makePrefix(root);
    const auto removal = qScopeGuard([&] { QDir(root).removeRecursively(); });
    openWithF4();
    choose(QStringLiteral("PlayOnLinux — ") + folder);
    const QString windows = root + QStringLiteral("/drive_c/windows");
    QCOMPARE(directoryField()->text(), windows);

    pressConfigurer();
    QCOMPARE(forms::MessageDialogSeam::shown().size(), 1);
    QCOMPARE(forms::MessageDialogSeam::shown()[0].kind, forms::MessageKind::Information);
    QFile written(windows + QStringLiteral("/Quorbel.ini"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("[setup]\r\nwm=134\r\ngrmf=4\r\ngrmode=1\r\n"));
}

// An old installer wrote the file in capitals: that prefix comes first, and Configurer updates
// that very file.
void TestPrefixList::fileInCapitalsComesFirstAndIsUpdated() {
    const QString root = home_.path() + QStringLiteral("/.PlayOnLinux/wineprefix/Ancien");
    makePrefix(root);
    const auto removal = qScopeGuard([&] { QDir(root).removeRecursively(); });
    const QString windows = root + QStringLiteral("/drive_c/windows");
    QFile old(windows + QStringLiteral("/QUORBEL.INI"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("[Setup]\r\nWM=6\r\nautre=1\r\n");
    old.close();

    openWithF4();
    const auto at = listRows().indexOf(QStringLiteral("PlayOnLinux — Ancien"));
    QVERIFY2(at >= 0 && at < 3, "not among the prefixes holding the file");
    choose(QStringLiteral("PlayOnLinux — Ancien"));
    pressConfigurer();
    QCOMPARE(QDir(windows).entryList(QDir::Files), QStringList{QStringLiteral("QUORBEL.INI")});
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("[Setup]\r\nWM=134\r\nautre=1\r\ngrmf=4\r\ngrmode=1\r\n"));
}

// In a home made of the files Steam and Heroic wrote on players' machines, a game the player
// added to Steam by hand and one of Heroic's, each chosen by the name its manager gives it.
void TestPrefixList::playersOwnGameByItsNameGetsTheFile_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("Steam shortcut")
        << QString::fromUtf8("Steam — Super Mario™ 3D World + Bowser’s Fury")
        << QStringLiteral(".local/share/Steam/steamapps/compatdata/2946221396/pfx");
    QTest::newRow("Heroic game added by hand")
        << QStringLiteral("Heroic — Stray") << QStringLiteral(".wine");
}
void TestPrefixList::playersOwnGameByItsNameGetsTheFile() {
    QFETCH(QString, row);
    QFETCH(QString, prefix);
    QTemporaryDir players;
    QVERIFY(players.isValid());
    QVERIFY(playershome::make(QStringLiteral(VELANDOR_SOURCE_DIR "/tests/prefixes/fixtures"),
                              players.path()));
    qputenv("HOME", QFile::encodeName(players.path()));
    const auto back = qScopeGuard([&] { qputenv("HOME", QFile::encodeName(home_.path())); });
    openWithF4();
    QCOMPARE(listRows().count(row), 1);
    choose(row);
    const QString windows = players.path() + "/" + prefix + QStringLiteral("/drive_c/windows");
    QCOMPARE(directoryField()->text(), windows);
    pressConfigurer();
    QFile written(windows + QStringLiteral("/Quorbel.ini"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("[setup]\r\nwm=134\r\ngrmf=4\r\ngrmode=1\r\n"));
}

VELANDOR_TEST_MAIN(TestPrefixList)
#include "test_prefix_list.moc"
