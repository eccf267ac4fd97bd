// SPDX-License-Identifier: GPL-3.0-or-later
#include "Placement.h"

#include "FrameExtents.h"

#include <memory>
#include <optional>
#include <QApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace forms {

QScreen* screenForNewWindow() {
    if (const QWidget* active = QApplication::activeWindow(); active != nullptr)
        return active->screen();
    return QGuiApplication::primaryScreen();
}

void centreOnScreen(QWidget& window) {
    const QScreen* screen = screenForNewWindow();
    if (screen == nullptr)
        return;
    const QPoint centre = screen->geometry().center();
    // Where the client area was put, so that a frame told late does not move a window that the
    // user has moved meanwhile.
    auto placedAt = std::make_shared<std::optional<QPoint>>();
    desktop::withFrameMargins(
        window, [target = QPointer<QWidget>(&window), centre, placedAt](const QMargins& frame) {
            if (target == nullptr || (*placedAt && target->geometry().topLeft() != **placedAt))
                return;
            // The whole window, frame included, is centred, as the form library centres by the
            // outer size; setGeometry places the client area itself, inside the frame.
            QRect outer(QPoint(0, 0), target->size().grownBy(frame));
            outer.moveCenter(centre);
            target->setGeometry(
                QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), target->size()));
            *placedAt = target->geometry().topLeft();
        });
}

} // namespace forms
