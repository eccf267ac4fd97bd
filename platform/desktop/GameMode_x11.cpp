// SPDX-License-Identifier: GPL-3.0-or-later
// Game Mode on X11: gamescope runs its programs on an Xwayland of its own, whose screen is the
// output (1280x800 on the Steam Deck).
#include "GameMode.h"
#include "GameMode_p.h"
#include "SdlGamepad.h"

#include <xcb/xcb.h>

namespace desktop {

namespace {

// The height of the X screen the program will show on, or 0 when there is none.
int screenHeight() {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    int height = 0;
    if (xcb_connection_has_error(connection) == 0) {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; screens.rem > 0 && i < screenNumber; ++i)
            xcb_screen_next(&screens);
        if (screens.rem > 0)
            height = screens.data->height_in_pixels;
    }
    xcb_disconnect(connection);
    return height;
}

} // namespace

bool inGameMode() {
    static const bool gameMode =
        isGameModeSession(qgetenv("GAMESCOPE_WAYLAND_DISPLAY"), qgetenv("XDG_CURRENT_DESKTOP"));
    return gameMode;
}

void scaleForGameMode(int designHeight) {
    if (!inGameMode() || !qgetenv("QT_SCALE_FACTOR").isEmpty())
        return;
    const int height = screenHeight();
    if (height > 0)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(gameModeScale(height, designHeight), 'g', 8));
}

Gamepad* Gamepad::start(QObject* parent) {
    if (!inGameMode())
        return nullptr;
    SdlLibrary* sdl = SdlLibrary::load();
    if (sdl == nullptr)
        return nullptr;
    return new SdlGamepad(*sdl, parent);
}

// As SDL itself asks: Steam takes its own URLs from the desktop's opener.
void sendScreenKeyboardRequest(const QString& url) {
    if (SdlLibrary* sdl = SdlLibrary::load(); sdl != nullptr)
        sdl->openUrl(url.toUtf8());
}

} // namespace desktop
