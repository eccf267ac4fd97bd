// SPDX-License-Identifier: GPL-3.0-or-later
#include "GamepadControl.h"

#include "Application.h"
#include "FieldDropDown.h"
#include "GameMode.h"
#include "Handler.h"
#include "Overlay.h"
#include "RadioPanels.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>

namespace forms {

namespace {

using desktop::PadButton;

// The frame around the focused control: thick and dark on the button face, two pixels off the
// control, so that it is seen from a sofa as well as from a hand-held screen.
class FocusMark : public QWidget {
public:
    static constexpr int kWidth = 2;
    static constexpr int kGap = 2;
    static inline const QString kName = QStringLiteral("gamepadFocusMark");

    explicit FocusMark(QWidget& window) : QWidget(&window) {
        setObjectName(kName);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    void surround(const QWidget& control) {
        const QRect place(control.mapTo(parentWidget(), QPoint(0, 0)), control.size());
        setGeometry(place.adjusted(-kGap - kWidth, -kGap - kWidth, kGap + kWidth, kGap + kWidth));
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor mark = palette().color(QPalette::Highlight);
        const QRect all = rect();
        painter.fillRect(QRect(all.left(), all.top(), all.width(), kWidth), mark);
        painter.fillRect(QRect(all.left(), all.bottom() - kWidth + 1, all.width(), kWidth), mark);
        painter.fillRect(QRect(all.left(), all.top(), kWidth, all.height()), mark);
        painter.fillRect(QRect(all.right() - kWidth + 1, all.top(), kWidth, all.height()), mark);
    }
};

void sendKey(QWidget& target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&target, &release);
}

// Whether the field offers a list (a FieldDropDown, which belongs to its field).
bool offersList(const QLineEdit& field) {
    return field.findChild<FieldDropDown*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

QRect placeIn(const QWidget& window, const QWidget& control) {
    return {control.mapTo(&window, QPoint(0, 0)), control.size()};
}

// How far `candidate` lies from `from` in direction `towards`, weighing a sideways offset twice;
// nothing when it does not lie that way.
std::optional<int> distance(const QRect& from, const QRect& candidate, PadButton towards) {
    const QPoint centre = candidate.center();
    const auto gap = [](int firstEnd, int secondStart, int secondEnd, int firstStart) {
        return std::max({0, secondStart - firstEnd, firstStart - secondEnd});
    };
    const int sidewaysX = gap(from.right(), candidate.left(), candidate.right(), from.left());
    const int sidewaysY = gap(from.bottom(), candidate.top(), candidate.bottom(), from.top());
    switch (towards) {
    case PadButton::Up:
        if (centre.y() >= from.top())
            return std::nullopt;
        return std::max(0, from.top() - candidate.bottom()) + 2 * sidewaysX;
    case PadButton::Down:
        if (centre.y() <= from.bottom())
            return std::nullopt;
        return std::max(0, candidate.top() - from.bottom()) + 2 * sidewaysX;
    case PadButton::Left:
        if (centre.x() >= from.left())
            return std::nullopt;
        return std::max(0, from.left() - candidate.right()) + 2 * sidewaysY;
    case PadButton::Right:
        if (centre.x() <= from.right())
            return std::nullopt;
        return std::max(0, candidate.left() - from.right()) + 2 * sidewaysY;
    default:
        return std::nullopt;
    }
}

class GamepadDriver : public QObject {
public:
    // The focus is marked at once, also without a gamepad (no SDL2), for the keyboard.
    explicit GamepadDriver(TApplication& application)
        : QObject(&application), application_(application) {
        connect(&application, &QApplication::focusChanged, this,
                [this](QWidget* before, QWidget* now) { focusMoved(before, now); });
        focusMoved(nullptr, QApplication::focusWidget());
        application.installEventFilter(this);
    }

protected:
    // A window drawn in the main one is raised once it has the focus (TForm::Show): the mark
    // stays over it, else the focused control in front would show no mark.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ZOrderChange || !watched->isWidgetType())
            return false;
        QWidget* parent = static_cast<QWidget*>(watched)->parentWidget();
        if (parent == nullptr || watched->objectName() == FocusMark::kName)
            return false;
        if (QWidget* mark =
                parent->findChild<QWidget*>(FocusMark::kName, Qt::FindDirectChildrenOnly);
            mark != nullptr && mark->isVisible())
            mark->raise();
        return false;
    }

public:
    void listenTo(desktop::Gamepad& gamepad) {
        connect(
            &gamepad, &desktop::Gamepad::pressed, this,
            [this](PadButton button) { runHandler([&] { press(button); }); });
    }

private:
    QWidget* frontWindow() {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup;
        if (QWidget* over = topWindowOverMain())
            return over;
        if (QWidget* modal = QApplication::activeModalWidget())
            return modal;
        if (QWidget* active = QApplication::activeWindow())
            return active;
        return application_.mainForm();
    }

    void press(PadButton button) {
        QWidget* front = frontWindow();
        if (front == nullptr)
            return;
        if (front->windowType() == Qt::Popup)
            return pressInList(*front, button);
        QWidget* focus = front->focusWidget() != nullptr ? front->focusWidget() : front;
        switch (button) {
        case PadButton::Up:
        case PadButton::Down:
        case PadButton::Left:
        case PadButton::Right:
            return moveFocus(*front, *focus, button);
        case PadButton::A:
            return activate(*focus);
        case PadButton::B:
            front->close();
            return;
        case PadButton::X:
            return toggleList(*front);
        case PadButton::Y:
            if (auto* field = qobject_cast<QLineEdit*>(focus))
                openKeyboard(*field);
            return;
        case PadButton::PreviousControl:
            return sendKey(*focus, Qt::Key_Backtab, Qt::ShiftModifier);
        case PadButton::NextControl:
            return sendKey(*focus, Qt::Key_Tab);
        }
    }

    // The open list has the keyboard: up and down move, A chooses, B and X close it.
    static void pressInList(QWidget& list, PadButton button) {
        QWidget& target = list.focusWidget() != nullptr ? *list.focusWidget() : list;
        switch (button) {
        case PadButton::Up:
            return sendKey(target, Qt::Key_Up);
        case PadButton::Down:
            return sendKey(target, Qt::Key_Down);
        case PadButton::A:
            return sendKey(target, Qt::Key_Return);
        case PadButton::B:
            return sendKey(target, Qt::Key_Escape);
        case PadButton::X:
            return sendKey(target, Qt::Key_F4);
        default:
            return;
        }
    }

    void activate(QWidget& focus) {
        if (auto* field = qobject_cast<QLineEdit*>(&focus)) {
            if (offersList(*field))
                sendKey(*field, Qt::Key_F4);
            else
                openKeyboard(*field);
            return;
        }
        if (qobject_cast<QAbstractButton*>(&focus) != nullptr)
            sendKey(focus, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    }

    static void toggleList(QWidget& window) {
        for (QLineEdit* field : window.findChildren<QLineEdit*>()) {
            if (!offersList(*field) || !field->isEnabled() || !field->isVisibleTo(&window))
                continue;
            field->setFocus(Qt::ShortcutFocusReason);
            sendKey(*field, Qt::Key_F4);
            return;
        }
    }

    static void moveFocus(QWidget& window, QWidget& from, PadButton towards) {
        const QRect start = placeIn(window, from);
        // Up and down inside a panel are its arrow keys, while the panel goes on that way.
        if (towards == PadButton::Up || towards == PadButton::Down) {
            for (QWidget* sibling : window.findChildren<QWidget*>()) {
                if (sibling != &from && inOnePanel(from, *sibling) &&
                    takesTabFocus(window, *sibling) &&
                    distance(start, placeIn(window, *sibling), towards)) {
                    sendKey(from, towards == PadButton::Up ? Qt::Key_Up : Qt::Key_Down);
                    return;
                }
            }
        }
        QWidget* nearest = nullptr;
        int nearestDistance = std::numeric_limits<int>::max();
        for (QWidget* candidate : window.findChildren<QWidget*>()) {
            if (candidate == &from || inOnePanel(from, *candidate) ||
                !takesTabFocus(window, *candidate))
                continue;
            const std::optional<int> away = distance(start, placeIn(window, *candidate), towards);
            if (away && *away < nearestDistance) {
                nearest = candidate;
                nearestDistance = *away;
            }
        }
        if (nearest != nullptr)
            panelEntry(window, *nearest)->setFocus(Qt::TabFocusReason);
    }

    void openKeyboard(QLineEdit& field) {
        const qreal ratio = field.window()->devicePixelRatioF();
        const QPoint topLeft = field.mapToGlobal(QPoint(0, 0));
        desktop::openScreenKeyboard(QRect(qRound(topLeft.x() * ratio), qRound(topLeft.y() * ratio),
                                          qRound(field.width() * ratio),
                                          qRound(field.height() * ratio)));
        keyboardField_ = &field;
    }

    void focusMoved(QWidget* before, QWidget* now) {
        if (keyboardField_ != nullptr && before == keyboardField_ && now != keyboardField_) {
            keyboardField_ = nullptr;
            desktop::closeScreenKeyboard();
        }
        if (now == nullptr || now->window()->windowType() == Qt::Popup)
            return;
        QWidget* window = now->window();
        auto* mark = dynamic_cast<FocusMark*>(
            window->findChild<QWidget*>(FocusMark::kName, Qt::FindDirectChildrenOnly));
        if (mark == nullptr)
            mark = new FocusMark(*window);
        mark->surround(*now);
    }

    TApplication& application_;
    QPointer<QLineEdit> keyboardField_;
};

} // namespace

void driveWithGamepad(TApplication& application) {
    if (!desktop::gamepadDrivesWindows())
        return;
    // Once the program shows: the controller's library is no part of the start.
    application.AfterFirstPaint([&application] {
        auto* driver = new GamepadDriver(application);
        // Then the controllers, whose library takes its time to look for them.
        QTimer::singleShot(0, driver, [&application, driver] {
            if (desktop::Gamepad* gamepad = desktop::Gamepad::start(&application))
                driver->listenTo(*gamepad);
        });
    });
}

} // namespace forms
