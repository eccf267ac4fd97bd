// SPDX-License-Identifier: GPL-3.0-or-later
#include "WakeOnChange.h"

#include <QAbstractButton>
#include <QEvent>
#include <QTimer>

namespace forms {

namespace {

class Waker : public QObject {
public:
    explicit Waker(QTimer& timer) : QObject(&timer), timer_(timer) {}

    // A timer that runs keeps its rhythm: starting it again would put its next tick off.
    void wake() {
        if (!timer_.isActive())
            timer_.start();
    }

protected:
    // Also when a window disables all its controls (a box in front): a tick then finds nothing.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange)
            wake();
        return false;
    }

private:
    QTimer& timer_;
};

} // namespace

void wakeOnChange(QTimer& timer, const QList<QAbstractButton*>& controls) {
    auto* waker = new Waker(timer);
    for (QAbstractButton* control : controls) {
        QObject::connect(control, &QAbstractButton::toggled, waker, &Waker::wake);
        control->installEventFilter(waker);
    }
}

} // namespace forms
