// SPDX-License-Identifier: GPL-3.0-or-later
#include "Placement.h"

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
    QRect area(QPoint(0, 0), window.size());
    area.moveCenter(screen->geometry().center());
    // setGeometry places the client area itself, whatever frame the window manager adds.
    window.setGeometry(area);
}

} // namespace platform
