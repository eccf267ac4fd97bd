// SPDX-License-Identifier: GPL-3.0-or-later
#include "BareWindow.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

BareWindow::BareWindow() {
    resize(430, 437);
    setWindowTitle(QStringLiteral("Bare window"));
    auto* frame = new QFrame(this);
    frame->setGeometry(8, 8, 415, 75);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    for (int i = 0; i < 9; ++i)
        (new QLabel(QStringLiteral("Label %1").arg(i), this))->setGeometry(8 + 46 * i, 96, 44, 13);
    for (int panel = 0; panel < 3; ++panel) {
        auto* group = new QWidget(this);
        group->setGeometry(8 + 150 * panel, 128, 137, 65);
        for (int i = 0; i < 3; ++i)
            (new QRadioButton(QStringLiteral("Choice %1").arg(i), group))
                ->setGeometry(8, 24 * i, 120, 17);
    }
    for (int i = 0; i < 2; ++i)
        (new QLineEdit(QStringLiteral("Text %1").arg(i), this))
            ->setGeometry(8 + 168 * i, 240, 145, 21);
    // Like the main window, it opens with its first text field focused: its caret blinks.
    findChild<QLineEdit*>()->setFocus();
    for (int i = 0; i < 5; ++i)
        (new QPushButton(QStringLiteral("Button %1").arg(i), this))
            ->setGeometry(8, 272 + 40 * i, 409, 33);
}
