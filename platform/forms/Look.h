// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

class QApplication;

namespace forms {

// The fixed look the windows are designed for: the "MS Sans Serif" face at 8 points from
// fonts-wine, an explicit widget style with the button-face palette, French conventions. Call
// once the application object exists, before any window is created.
void applyLook();

// Qt's own texts in French (a text field's context menu: "Copier", "Tout sélectionner"...). No
// window needs them before the program has shown: start-up loads them after the first paint.
void loadQtFrenchTexts(QApplication& application);

// The program's font on a screen of this device pixel ratio: the design's bitmap face at 100 %,
// where the windows look exactly as designed; elsewhere an outline face of the same width, which
// scales with the windows.
QFont fontForScale(qreal devicePixelRatio);

} // namespace forms
