// SPDX-License-Identifier: GPL-3.0-or-later
// The directory field's list on Windows, on the real main window, in a machine that
// test_place_list_wine.sh prepares (otvdm installed or not): the rows it shows, opened by key or
// by its arrow, and Configurer writing into the folder of the row chosen (by keys, then by a
// click: the same press twice). The script says what to expect, and looks at the files
// afterwards:
//   VELANDOR_EXPECTED_ROWS  the rows, "reader|folder" each, separated by ";"
//   VELANDOR_CHOOSE         the row to choose, as in the expected rows
//   VELANDOR_EXPECTED_BOX   the box Configurer answers with then: "Information" or "Erreur"
#include "DirectoryList.h"
#include "MessageDialog.h"
#include "Settle.h"
#include "StartedProgram.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// "otvdm|C:\otvdm\WINDOWS" as the list shows it.
QString rowText(const QString& row) {
    return row.section(QLatin1Char('|'), 0, 0) + QStringLiteral(" — ") +
           row.section(QLatin1Char('|'), 1);
}

QStringList expectedRows() {
    QStringList rows;
    for (const QString& row :
         qEnvironmentVariable("VELANDOR_EXPECTED_ROWS").split(QLatin1Char(';'), Qt::SkipEmptyParts))
        rows << rowText(row);
    return rows;
}

} // namespace

class TestPlaceList : public QObject {
    Q_OBJECT

    // The rows once the search is done.
    void waitForRows() {
        QTRY_VERIFY(openList() != nullptr);
        QTRY_VERIFY(!listRows().isEmpty() &&
                    listRows() !=
                        QStringList{QStringLiteral("Recherche des répertoires Windows…")});
    }

private slots:
    void initTestCase() { QVERIFY(!expectedRows().isEmpty()); }

    void init() {
        forms::MessageDialogSeam::clear();
        for (int i = 0; i < 3; ++i)
            forms::MessageDialogSeam::setNextAnswer(forms::IdOk);
        directoryField()->setText(QStringLiteral("C:\\Windows"));
        FormPrincipal->Show();
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
        directoryField()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), directoryField());
    }

    void cleanup() {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->hide();
    }

    // The same ways in as on Linux, and the rows of this machine, those holding the file first.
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
        if (key != 0) {
            QTest::keyClick(directoryField(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        } else {
            auto* arrow = directoryField()->findChild<QToolButton*>();
            QVERIFY(arrow != nullptr);
            QVERIFY(arrow->isVisible());
            QVERIFY(directoryField()->rect().contains(arrow->geometry()));
            QCOMPARE(arrow->accessibleName(),
                     QStringLiteral("Afficher les répertoires Windows où les jeux lisent"));
            QTest::mouseClick(arrow, Qt::LeftButton);
        }
        waitForRows();
        QCOMPARE(listRows(), expectedRows());
        QCOMPARE(openList()->accessibleName(),
                 QStringLiteral("Répertoires Windows où les jeux lisent"));
        QCOMPARE(openList()->geometry().top(),
                 directoryField()->mapToGlobal(QPoint(0, directoryField()->height())).y());
        QCOMPARE(directoryField()->text(), QStringLiteral("C:\\Windows"));
    }

    void escapeClosesOnlyTheList() {
        QTest::keyClick(directoryField(), Qt::Key_F4);
        waitForRows();
        keyToList(Qt::Key_Down);
        keyToList(Qt::Key_Escape);
        QTRY_VERIFY(openList() == nullptr);
        QVERIFY(settled());
        QVERIFY(FormPrincipal->isVisible());
        QCOMPARE(directoryField()->text(), QStringLiteral("C:\\Windows"));
    }

    // Down to the row and Enter, or a click on it: its folder in the field; then Alt+C writes
    // there.
    void chosenRowGetsTheSettingsFile_data() {
        QTest::addColumn<bool>("click");
        QTest::newRow("by keys") << false;
        QTest::newRow("by a click") << true;
    }
    void chosenRowGetsTheSettingsFile() {
        QFETCH(bool, click);
        const QString chosen = qEnvironmentVariable("VELANDOR_CHOOSE");
        QTest::keyClick(directoryField(), Qt::Key_F4);
        waitForRows();
        const auto target = listRows().indexOf(rowText(chosen));
        QVERIFY2(target >= 0, qPrintable(chosen));
        QCOMPARE(openList()->currentRow(), 0);
        if (click) {
            QListWidget* list = openList();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(int(target))).center());
        } else {
            for (qsizetype i = 0; i < target; ++i)
                keyToList(Qt::Key_Down);
            keyToList(Qt::Key_Return);
        }
        QTRY_VERIFY(openList() == nullptr);
        QCOMPARE(directoryField()->text(), chosen.section(QLatin1Char('|'), 1));

        pressConfigurer();
        QCOMPARE(forms::MessageDialogSeam::shown().size(), 1);
        QCOMPARE(forms::MessageDialogSeam::shown()[0].caption,
                 qEnvironmentVariable("VELANDOR_EXPECTED_BOX"));
    }
};

VELANDOR_TEST_MAIN(TestPlaceList)
#include "test_place_list_win.moc"
