// SPDX-License-Identifier: GPL-3.0-or-later
#include "Placement.h"

#include "FrameExtents.h"

#include <QApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace platform {

QScreen* screenForNewWindow() {
    if (const QWidget* active = QApplication::activeWindow(); active != nullptr)
        return active->screen();
    return QGuiApplication::primaryScreen();
}

void centreOnScreen(QWidget& window) {
    const QScreen* screen = screenForNewWindow();
    if (screen == nullptr)
        return;
    // The whole window, frame included, is centred, as the form library centres by the outer size.
    const QMargins frame = expectedFrameMargins(window);
    QRect outer(QPoint(0, 0), window.size().grownBy(frame));
    outer.moveCenter(screen->geometry().center());
    // setGeometry places the client area itself, inside the frame the window manager adds.
    window.setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), window.size()));
}

} // namespace platform
