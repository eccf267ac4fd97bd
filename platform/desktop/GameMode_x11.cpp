// SPDX-License-Identifier: GPL-3.0-or-later
// Game Mode on X11: gamescope runs its programs on an Xwayland of its own, whose screen is the
// output (1280x800 on the Steam Deck).
#include "GameMode.h"
#include "GameMode_p.h"
#include "QtEnvironment.h"
#include "SdlGamepad.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <xcb/xcb.h>

namespace desktop {

namespace {

// The size of the X screen the program will show on, empty when there is none.
QSize screenSize() {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    QSize size;
    if (xcb_connection_has_error(connection) == 0) {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; screens.rem > 0 && i < screenNumber; ++i)
            xcb_screen_next(&screens);
        if (screens.rem > 0)
            size = QSize(screens.data->width_in_pixels, screens.data->height_in_pixels);
    }
    xcb_disconnect(connection);
    return size;
}

} // namespace

bool inGameMode() {
    static const bool gameMode =
        isGameModeSession(qgetenv("GAMESCOPE_WAYLAND_DISPLAY"), qgetenv("XDG_CURRENT_DESKTOP"));
    return gameMode;
}

void scaleForGameMode(const QSize& design) {
    if (!inGameMode() || !qgetenv("QT_SCALE_FACTOR").isEmpty())
        return;
    const QSize screen = screenSize();
    if (!screen.isEmpty())
        setForQtAlone("QT_SCALE_FACTOR", QByteArray::number(gameModeScale(screen, design), 'g', 8));
}

Gamepad* Gamepad::start(QObject* parent) {
    if (!inGameMode())
        return nullptr;
    SdlLibrary* sdl = SdlLibrary::load();
    if (sdl == nullptr)
        return nullptr;
    return SdlGamepad::start(*sdl, parent);
}

// As SDL itself asks: Steam takes its own URLs from the desktop's opener. SDL waits for the
// opener to start, so one thread of the application's does it, in the order asked (open, then
// close), and the window goes on meanwhile.
void sendScreenKeyboardRequest(const QString& url) {
    static QPointer<QThreadPool> requests;
    if (requests == nullptr) {
        requests = new QThreadPool(QCoreApplication::instance());
        requests->setMaxThreadCount(1);
    }
    requests->start([request = url.toUtf8()] {
        if (SdlLibrary* sdl = SdlLibrary::load(); sdl != nullptr)
            sdl->openUrl(request);
    });
}

} // namespace desktop
