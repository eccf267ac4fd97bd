// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OptionState.h"

#include <QString>
#include <QStringList>

// Names of the choices as the window's controls are named, so that table rows read like the UI.
inline const QStringList& choiceNames() {
    static const QStringList names = {"RBtn16bit", "RBtn32bit", "RBDrv1", "RBDrv2",
                                      "RBDrv3",    "RBC256",    "RBC32K", "RBC16M"};
    return names;
}

inline Choice choiceNamed(const QString& name) {
    const auto index = choiceNames().indexOf(name);
    Q_ASSERT_X(index >= 0, "choiceNamed", qPrintable(name));
    return static_cast<Choice>(index);
}

// The checked (or enabled) choices of a state, in declaration order, joined by blanks.
inline QString checkedChoices(const OptionState& state) {
    QStringList result;
    for (std::size_t i = 0; i < kChoiceCount; ++i)
        if (state.isChecked(static_cast<Choice>(i)))
            result << choiceNames().at(static_cast<qsizetype>(i));
    return result.join(' ');
}

inline QString enabledChoices(const OptionState& state) {
    QStringList result;
    for (std::size_t i = 0; i < kChoiceCount; ++i)
        if (state.isEnabled(static_cast<Choice>(i)))
            result << choiceNames().at(static_cast<qsizetype>(i));
    return result.join(' ');
}
