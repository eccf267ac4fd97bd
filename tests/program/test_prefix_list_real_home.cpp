// SPDX-License-Identifier: GPL-3.0-or-later
// The directory field's list on the real main window, over a home made of the game managers' own
// files as players published them (tests/prefixes/fixtures/real-home/SOURCES.md): each manager's
// rows named as the list names them, and Configurer writing into the game chosen.
#include "DirectoryList.h"
#include "FixtureHome.h"
#include "MessageDialog.h"
#include "StartedProgram.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>

class TestPrefixListRealHome : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        QVERIFY(becomeFixtureUser(
            QStringLiteral(VELANDOR_SOURCE_DIR "/tests/prefixes/fixtures/real-home"),
            home_.path()));
        forms::MessageDialogSeam::clear();
        forms::MessageDialogSeam::setNextAnswer(forms::IdOk);
        FormPrincipal->Show();
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
    }

    void namesEachGameAndConfiguresTheOneChosen() {
        directoryField()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), directoryField());
        QTest::keyClick(directoryField(), Qt::Key_F4);
        QTRY_VERIFY(openList() != nullptr);
        QTRY_VERIFY(listRows().contains(QStringLiteral("Lutris — Hades")));
        const QStringList shown = listRows();
        QCOMPARE(shown.size(), 25);
        for (const char* row :
             {"Lutris — The Binding of Isaac: Wrath of the Lamb", "Lutris — ULTRAKILL",
              "Faugus — Battle.net", "Faugus — Reverse 1999 Game", "umu — umu-default",
              "PortProton — DEFAULT", "CrossOver — Jeux 1998"})
            QVERIFY2(shown.contains(QString::fromUtf8(row)), row);

        // Down to the game, Enter, and Configurer.
        const auto target = shown.indexOf(QStringLiteral("Lutris — Hades"));
        for (qsizetype i = openList()->currentRow(); i < target; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(openList() == nullptr);
        const QString windows = home_.path() + QStringLiteral("/Games/hades/drive_c/windows");
        QCOMPARE(directoryField()->text(), windows);
        pressConfigurer();
        QFile written(windows + QStringLiteral("/Quorbel.ini"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("[setup]\r\nwm=134\r\ngrmf=4\r\ngrmode=1\r\n"));
    }
};

VELANDOR_TEST_MAIN(TestPrefixListRealHome)
#include "test_prefix_list_real_home.moc"
