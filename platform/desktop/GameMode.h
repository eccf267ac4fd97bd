// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QStringList>

namespace desktop {

// Game Mode: a gamescope session, as Steam's Game Mode on the Steam Deck and the handheld and TV
// systems that start one. The compositor shows one program at a time, full screen, without title
// bars, and the player holds a controller. Everything here does nothing anywhere else.

// Whether these variables of a program's environment say that it runs in such a session. The one
// that decides is GAMESCOPE_WAYLAND_DISPLAY: gamescope gives it to every program it runs, in a
// Steam session as in one started by hand, and nothing else sets it. XDG_CURRENT_DESKTOP=gamescope
// is the session's own name, for a launcher that passes the desktop on but not gamescope's
// variables. SteamDeck=1 does not decide: Steam sets it on the Deck in Desktop Mode too, where
// the desktop is like any other.
bool isGameModeSession(const QByteArray& gamescopeWaylandDisplay, const QByteArray& currentDesktop);
// Whether this program runs in Game Mode (its environment at start-up; never on Windows). The one
// place that asks; the windows ask what follows from it, below.
bool inGameMode();

// How a window of the program other than the main one (help, About, a box) shows.
enum class SecondaryWindows {
    OwnWindows,        // windows of their own on the desktop
    OverTheMainWindow, // drawn over the main window, as a part of it: in Game Mode, where the
                       // compositor shows one window at a time and keeps the keyboard on it
};
SecondaryWindows secondaryWindows();

// Whether the controller drives the windows, and the focused control is marked for it: in Game
// Mode only; elsewhere the controller's library is never loaded.
bool gamepadDrivesWindows();

// The largest scale at which a window of `design` pixels at 100 % fits a screen of `screen`
// pixels: it fills the screen's height, or its width where the screen is narrower than the window
// (a portrait screen).
qreal gameModeScale(const QSize& screen, const QSize& design);
// Before the application object exists: in Game Mode, Qt draws every window at the scale at which
// the main window (`design` at 100 %) fills the screen, so that the compositor shows it pixel for
// pixel instead of magnifying a small window. A scale the user chose (QT_SCALE_FACTOR) is left as
// it is; the one set here is Qt's alone (QtEnvironment.h).
void scaleForGameMode(const QSize& design);

// The controller's buttons, as the program uses them.
enum class PadButton {
    Up,
    Down,
    Left,
    Right,
    A,
    B,
    X,
    Y,
    PreviousControl, // left shoulder
    NextControl,     // right shoulder
};

// Every controller the player holds, read through SDL's game-controller interface (SDL2, loaded
// from the system when the gamepad starts). A held direction, of the D-pad or the left stick,
// repeats as a held key does.
class Gamepad : public QObject {
    Q_OBJECT
public:
    // The gamepad, started; null outside Game Mode, where the system has no SDL2 (or one older
    // than 2.0.14), and where SDL cannot start its controllers. Without it the keyboard, the mouse
    // and the touch screen still work, and the focus is still marked.
    static Gamepad* start(QObject* parent);
    ~Gamepad() override;

signals:
    void pressed(desktop::PadButton button);

protected:
    explicit Gamepad(QObject* parent);
};

// Steam's on-screen keyboard, asked for as SDL asks for it, with the place on the screen (in the
// screen's pixels) of the field it types into: the compositor keeps the field in view.
void openScreenKeyboard(const QRect& fieldOnScreen);
void closeScreenKeyboard();
// The request that opens the keyboard for a field at this place.
QString screenKeyboardOpenRequest(const QRect& fieldOnScreen);

// Lets a test read the keyboard's requests instead of sending them. The program never calls it.
class ScreenKeyboardSeam {
public:
    static void record(); // from now on, requests are kept, not sent
    static QStringList requests();
};

} // namespace desktop
