// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

namespace forms {

// Hints (tool tips) the way the program shows them: only for a control that carries its own
// hint, after the pointer has rested 500 ms, for 2500 ms; moving straight from one control with
// a hint to another shows the next hint at once.
void installHints(QApplication& application);

inline constexpr int kHintPauseMs = 500;
inline constexpr int kHintHideMs = 2500;

} // namespace forms
