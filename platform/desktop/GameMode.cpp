// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameMode.h"

#include "GameMode_p.h"

#include <algorithm>

namespace desktop {

namespace {

struct KeyboardRequests {
    bool recording = false;
    QStringList kept;
};

KeyboardRequests& keyboardRequests() {
    static KeyboardRequests requests;
    return requests;
}

void request(const QString& url) {
    KeyboardRequests& requests = keyboardRequests();
    if (requests.recording)
        requests.kept.append(url);
    else
        sendScreenKeyboardRequest(url);
}

} // namespace

bool isGameModeSession(const QByteArray& gamescopeWaylandDisplay,
                       const QByteArray& currentDesktop) {
    if (!gamescopeWaylandDisplay.isEmpty())
        return true;
    // A list of desktops, as XDG_CURRENT_DESKTOP may be ("gamescope:KDE").
    for (const QByteArray& desktop : currentDesktop.split(':'))
        if (desktop.compare("gamescope", Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

SecondaryWindows secondaryWindows() {
    return inGameMode() ? SecondaryWindows::OverTheMainWindow : SecondaryWindows::OwnWindows;
}

bool gamepadDrivesWindows() {
    return inGameMode();
}

qreal gameModeScale(const QSize& screen, const QSize& design) {
    if (screen.isEmpty() || design.isEmpty())
        return 1.0;
    return std::min(qreal(screen.width()) / qreal(design.width()),
                    qreal(screen.height()) / qreal(design.height()));
}

QString screenKeyboardOpenRequest(const QRect& fieldOnScreen) {
    // Mode 0: one line, whose Enter closes the keyboard.
    return QStringLiteral(
               "steam://open/keyboard?XPosition=%1&YPosition=%2&Width=%3&Height=%4&Mode=0")
        .arg(fieldOnScreen.x())
        .arg(fieldOnScreen.y())
        .arg(fieldOnScreen.width())
        .arg(fieldOnScreen.height());
}

void openScreenKeyboard(const QRect& fieldOnScreen) {
    request(screenKeyboardOpenRequest(fieldOnScreen));
}

void closeScreenKeyboard() {
    request(QStringLiteral("steam://close/keyboard"));
}

void ScreenKeyboardSeam::record() {
    keyboardRequests().recording = true;
}

QStringList ScreenKeyboardSeam::requests() {
    return keyboardRequests().kept;
}

Gamepad::Gamepad(QObject* parent) : QObject(parent) {}

Gamepad::~Gamepad() = default;

} // namespace desktop
