// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

namespace forms {

// Keyboard rules of Windows dialogs for radio buttons. The radio buttons of one panel (the
// auto-exclusive ones that share a parent) form one tab stop:
//  - Tab and Shift+Tab into a panel focus its checked button (the one reached first when the
//    checked one cannot take the focus or none is checked), and leave the panel at the next Tab;
//  - the arrow keys move the focus and the check together to the next (Down, Right) or previous
//    (Up, Left) button of the panel in tab order, round the end, skipping disabled buttons.

// Whether `widget`, a control of `window` (a window, or a window shown as a part of another),
// takes the focus from Tab and the like: enabled, shown, and of a kind that does; of a panel,
// every auto-exclusive radio button that takes any focus (the rules here choose among them).
bool takesTabFocus(const QWidget& window, const QWidget& widget);
// Whether the two are auto-exclusive radio buttons of one panel.
bool inOnePanel(const QWidget& a, const QWidget& b);
// Where the focus goes on entering the control's panel: its checked button (the control itself
// when the checked one cannot take the focus, when none is checked, or when it is no radio button).
QWidget* panelEntry(QWidget& window, QWidget& entered);

// The control that Tab (forward) or Shift+Tab takes the focus to from `from` (null: from the
// window itself), or null when the window has no other tab stop.
QWidget* nextTabStop(QWidget& window, QWidget* from, bool forward);

// The arrow keys' rule, as an event filter for the radio buttons of one window.
class RadioArrowKeys : public QObject {
    Q_OBJECT
public:
    // Installs itself on every radio button of the window; it belongs to the window.
    explicit RadioArrowKeys(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
};

} // namespace forms
