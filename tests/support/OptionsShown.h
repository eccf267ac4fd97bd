// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChoiceNames.h"
#include "OptionState.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

// The option state that a main window's controls show, found by their names: for a test that
// needs the window as it really is (as designed in Main.ui, or as a run left it).
inline OptionState optionsShownBy(const QWidget& window) {
    OptionState state;
    for (std::size_t i = 0; i < kChoiceCount; ++i) {
        const auto choice = static_cast<Choice>(i);
        const auto* button =
            window.findChild<QRadioButton*>(choiceNames().at(static_cast<qsizetype>(i)));
        Q_ASSERT(button != nullptr);
        if (button->isChecked())
            state.check(choice);
        state.setEnabled(choice, button->isEnabledTo(button->parentWidget()));
    }
    state.drv1Caption = window.findChild<QRadioButton*>("RBDrv1")->text().toStdString();
    state.directory = window.findChild<QLineEdit*>("EditOptions1")->text().toStdString();
    state.fileName = window.findChild<QLineEdit*>("EditOptions2")->text().toStdString();
    return state;
}
