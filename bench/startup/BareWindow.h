// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The yardstick: a plain Qt window of the main window's size with about thirty child widgets of
// the same kinds (labels, panels, radio buttons, text fields, buttons, a frame), the first text
// field focused, and nothing of the program (no fonts loaded, no style, no translations, no other
// windows).
class BareWindow : public QWidget {
public:
    BareWindow();
};
