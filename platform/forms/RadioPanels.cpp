// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioPanels.h"

#include <QKeyEvent>
#include <QRadioButton>

namespace forms {

namespace {

// The buttons of the radio button's panel, in tab order.
QList<QRadioButton*> panelOf(QWidget& window, QRadioButton& member) {
    QList<QRadioButton*> panel;
    for (QWidget* widget = window.nextInFocusChain(); widget != &window;
         widget = widget->nextInFocusChain()) {
        auto* radio = qobject_cast<QRadioButton*>(widget);
        if (radio != nullptr && (radio == &member || inOnePanel(member, *radio)))
            panel.append(radio);
    }
    return panel;
}

} // namespace

bool takesTabFocus(const QWidget& window, const QWidget& widget) {
    if (&widget == &window || !window.isAncestorOf(&widget) || !widget.isEnabled() ||
        !widget.isVisibleTo(&window))
        return false;
    // Qt takes the Tab focus from every auto-exclusive radio button of a panel but the one that
    // last had the focus; the rule here decides instead, among those that take any focus.
    if (const auto* radio = qobject_cast<const QRadioButton*>(&widget);
        radio != nullptr && radio->autoExclusive())
        return radio->focusPolicy() != Qt::NoFocus;
    return (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

bool inOnePanel(const QWidget& a, const QWidget& b) {
    const auto* first = qobject_cast<const QRadioButton*>(&a);
    const auto* other = qobject_cast<const QRadioButton*>(&b);
    return first != nullptr && other != nullptr && first->autoExclusive() &&
           other->autoExclusive() && first->parentWidget() == other->parentWidget();
}

QWidget* panelEntry(QWidget& window, QWidget& entered) {
    auto* radio = qobject_cast<QRadioButton*>(&entered);
    if (radio == nullptr || !radio->autoExclusive())
        return &entered;
    for (QRadioButton* member : panelOf(window, *radio))
        if (member->isChecked() && takesTabFocus(window, *member))
            return member;
    return &entered;
}

QWidget* nextTabStop(QWidget& window, QWidget* from, bool forward) {
    QWidget* const start = from != nullptr ? from : &window;
    const auto* leaving = qobject_cast<const QRadioButton*>(from);
    for (QWidget* widget = start;;) {
        widget = forward ? widget->nextInFocusChain() : widget->previousInFocusChain();
        if (widget == start)
            return nullptr;
        if (!takesTabFocus(window, *widget))
            continue;
        auto* radio = qobject_cast<QRadioButton*>(widget);
        if (radio == nullptr)
            return widget;
        if (leaving != nullptr && inOnePanel(*leaving, *radio))
            continue;
        return panelEntry(window, *radio);
    }
}

RadioArrowKeys::RadioArrowKeys(QWidget& window) : QObject(&window), window_(window) {
    for (QRadioButton* radio : window.findChildren<QRadioButton*>())
        radio->installEventFilter(this);
}

bool RadioArrowKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* radio = qobject_cast<QRadioButton*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (radio == nullptr || !radio->autoExclusive() ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    int step = 0;
    switch (key->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        step = -1;
        break;
    default:
        return false;
    }
    const QList<QRadioButton*> panel = panelOf(window_, *radio);
    const auto count = panel.size();
    const auto here = panel.indexOf(radio);
    for (qsizetype i = 1; i < count; ++i) {
        QRadioButton* next = panel[((here + step * i) % count + count) % count];
        if (next->isEnabled() && next->isVisibleTo(&window_)) {
            next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            next->click();
            break;
        }
    }
    return true;
}

} // namespace forms
