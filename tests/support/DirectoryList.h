// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StartedProgram.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

// The main window's directory field and its list, as a user reaches them: the list is the popup
// that has the keyboard while it is open.

inline QLineEdit* directoryField() {
    return controlOf<QLineEdit>(FormPrincipal, "EditOptions1");
}

// The list while it is open, else null.
inline QListWidget* openList() {
    return qobject_cast<QListWidget*>(QApplication::activePopupWidget());
}

// The texts of the open list's rows, in order; none while it is closed.
inline QStringList listRows() {
    QStringList texts;
    if (QListWidget* list = openList())
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
    return texts;
}

// A key as the user presses it while the list is open: to the list, which has the keyboard.
inline void keyToList(Qt::Key key) {
    QVERIFY(openList() != nullptr);
    QTest::keyClick(QApplication::focusWidget(), key);
}

// Alt+C from the directory field: Configurer pressed, once.
inline void pressConfigurer() {
    QSignalSpy configurer(controlOf<QAbstractButton>(FormPrincipal, "BtnConf"),
                          &QAbstractButton::clicked);
    QTest::keyClick(directoryField(), Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(configurer.count(), 1);
}
