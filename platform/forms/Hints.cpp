// SPDX-License-Identifier: GPL-3.0-or-later
#include "Hints.h"

#include "HintFilter.h"

#include <QApplication>

namespace forms {

void installHints(QApplication& application) {
    application.installEventFilter(new HintFilter(&application));
}

} // namespace forms
