// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMetaObject>
#include <QTest>
#include <QWidget>

// Waits until what a key press or a click set going inside the program has run its course, so
// that a check that something did not happen can follow it: every event posted until now has
// been delivered, and no button is in the middle of an animated press (a shortcut presses its
// button only after a short animation). False when that does not come within the time.
inline bool settled(int timeoutMs = 5000) {
    bool delivered = false;
    QMetaObject::invokeMethod(
        qApp, [&delivered] { delivered = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor(
        [&delivered] {
            if (!delivered)
                return false;
            for (const QWidget* window : QApplication::topLevelWidgets()) {
                for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
                    if (button->isDown())
                        return false;
            }
            return true;
        },
        timeoutMs);
}
