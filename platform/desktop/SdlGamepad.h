// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GameMode.h"

#include <array>
#include <QList>

class QTimer;
struct _SDL_GameController;

namespace desktop {

// SDL2, loaded from the system at run time: only what the gamepad and the on-screen keyboard use.
// Loaded once, on first use; never on a desktop.
class SdlLibrary {
public:
    // The library, or null when the system has none (or one too old: 2.0.14 or later).
    static SdlLibrary* load();

    bool startControllers();
    // Reads the next waiting event into `event` (an SDL_Event's storage); false when none waits.
    bool nextEvent(void* event);
    _SDL_GameController* open(int deviceIndex);
    void close(_SDL_GameController* controller);
    _SDL_GameController* controllerOf(int instance);
    void openUrl(const QByteArray& url);

private:
    SdlLibrary() = default;
    bool resolve(void* handle);

    using SetHint = int (*)(const char*, const char*);
    using Init = int (*)(unsigned);
    using PollEvent = int (*)(void*);
    using ControllerOpen = _SDL_GameController* (*)(int);
    using ControllerClose = void (*)(_SDL_GameController*);
    using ControllerFromInstance = _SDL_GameController* (*)(int);
    using OpenUrl = int (*)(const char*);
    SetHint setHint_ = nullptr;
    Init init_ = nullptr;
    PollEvent pollEvent_ = nullptr;
    ControllerOpen controllerOpen_ = nullptr;
    ControllerClose controllerClose_ = nullptr;
    ControllerFromInstance controllerFromInstance_ = nullptr;
    OpenUrl openUrl_ = nullptr;
};

// The gamepad through SDL: its events read a frame at a time, and held directions repeated.
class SdlGamepad : public Gamepad {
    Q_OBJECT
public:
    SdlGamepad(SdlLibrary& sdl, QObject* parent);
    ~SdlGamepad() override;

private:
    enum Direction { Up, Down, Left, Right, DirectionCount };
    struct Source {
        bool pad = false;   // the D-pad's button
        bool stick = false; // the left stick, past its dead zone
    };

    void readEvents();
    void button(int sdlButton, bool down);
    void stickMoved(int axis, int value);
    void direction(Direction which, bool Source::*source, bool held);
    static PadButton directionButton(Direction which);
    void send(PadButton button);

    SdlLibrary& sdl_;
    QTimer* frame_;
    QTimer* repeat_;
    QList<_SDL_GameController*> controllers_;
    std::array<Source, DirectionCount> held_{};
    int repeating_ = -1; // the direction that repeats, if any
};

} // namespace desktop
