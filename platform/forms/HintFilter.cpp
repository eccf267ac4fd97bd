// SPDX-License-Identifier: GPL-3.0-or-later
#include "HintFilter.h"

#include "Handler.h"
#include "Hints.h"

#include <QCursor>
#include <QEvent>
#include <QToolTip>
#include <QWidget>

namespace forms {

HintFilter::HintFilter(QObject* parent)
    : QObject(parent), settle_(this), pause_(this), shownUntil_(0) {
    pause_.setObjectName(QStringLiteral("hintPause"));
    pause_.setSingleShot(true);
    pause_.setInterval(kHintPauseMs);
    connectHandler(&pause_, &QTimer::timeout, this, &HintFilter::showHint);
    // Entering a child enters its parents first, and leaving one control for another comes as
    // a Leave then an Enter: act once the pointer has settled on its control.
    settle_.setSingleShot(true);
    settle_.setInterval(0);
    connectHandler(&settle_, &QTimer::timeout, this, &HintFilter::pointerSettled);
}

bool HintFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip:
        // Qt's own tool tips would show a parent's hint over a child, on their own timing.
        return true;
    case QEvent::Enter:
        if (watched->isWidgetType())
            pointerOn(static_cast<QWidget*>(watched));
        break;
    case QEvent::Leave:
        // Leaving a control means being back on its parent, unless another control's Enter
        // follows, which comes right after.
        if (watched->isWidgetType() && watched == underPointer_) {
            auto* widget = static_cast<QWidget*>(watched);
            pointerOn(widget->isWindow() ? nullptr : widget->parentWidget());
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        cancel();
        break;
    default:
        break;
    }
    return false;
}

void HintFilter::pointerOn(QWidget* widget) {
    underPointer_ = widget;
    settle_.start();
}

void HintFilter::pointerSettled() {
    QWidget* widget = underPointer_;
    pause_.stop();
    if (widget == nullptr || widget->toolTip().isEmpty()) {
        QToolTip::hideText();
        return;
    }
    if (!shownUntil_.hasExpired())
        showHint();
    else
        pause_.start();
}

void HintFilter::showHint() {
    QWidget* widget = underPointer_;
    if (widget == nullptr || widget->toolTip().isEmpty())
        return;
    QToolTip::showText(QCursor::pos(), widget->toolTip(), widget, QRect(), kHintHideMs);
    shownUntil_.setRemainingTime(kHintHideMs);
}

void HintFilter::cancel() {
    pause_.stop();
    shownUntil_ = QDeadlineTimer(0);
}

} // namespace forms
