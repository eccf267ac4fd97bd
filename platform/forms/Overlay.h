// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace forms {

// In Game Mode the compositor shows one window at a time and keeps the keyboard on it: a window
// of the program other than the main one (help, About, a box) is shown there as a part of the main
// window, centred over its controls, drawn at its scale. While it shows it is the window in front:
// it has the focus, Tab goes round its own controls, and the main window's controls take neither
// keys nor presses, as behind a window in front of them. Once it hides, the main window's control
// that had the focus has it again.

// Makes `window` such a part of `mainWindow`; call before it first shows. A form is made so by
// TForm::showOverMainWindow.
void drawOverMainWindow(QWidget& window, QWidget& mainWindow);

// Of the windows drawn over the main window, the one in front, if one shows.
QWidget* topWindowOverMain();

} // namespace forms
