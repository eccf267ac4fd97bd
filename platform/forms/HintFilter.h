// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace forms {

// Shows hints in place of Qt's own tool tips: only the hint of the control under the pointer
// (never a parent's), after the pause, for the display time; while one is shown, moving to
// another control with a hint shows that one at once.
class HintFilter : public QObject {
public:
    explicit HintFilter(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pointerOn(QWidget* widget);
    void pointerSettled();
    void showHint();
    void cancel();

    QPointer<QWidget> underPointer_;
    QTimer settle_;
    QTimer pause_;
    QDeadlineTimer shownUntil_;
};

} // namespace forms
