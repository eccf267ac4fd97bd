// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GameMode.h"

#include <array>
#include <map>
#include <QDeadlineTimer>
#include <QList>

class QFileSystemWatcher;
class QTimer;
struct _SDL_GameController;
union SDL_Event;

namespace desktop {

// SDL2, loaded from the system at run time: only what the gamepad and the on-screen keyboard use.
// Loaded once, on first use; never on a desktop.
class SdlLibrary {
public:
    // The library, or null when the system has none, or one older than 2.0.14 (the first with
    // SDL_OpenURL).
    static SdlLibrary* load();

    bool startControllers();
    void stop();
    // Reads the next waiting event into `event`; false when none waits.
    bool nextEvent(SDL_Event& event);
    _SDL_GameController* open(int deviceIndex);
    void close(_SDL_GameController* controller);
    _SDL_GameController* controllerOf(int instance);
    // Calls `watch` with every event as SDL queues it, on the thread that queues it.
    using EventWatch = int (*)(void* data, SDL_Event* event);
    void addWatch(EventWatch watch, void* data);
    void removeWatch(EventWatch watch, void* data);
    // Waits for the opener that SDL starts: call it off the GUI thread.
    void openUrl(const QByteArray& url);

private:
    SdlLibrary() = default;
    bool resolve(void* handle);

    using SetHint = int (*)(const char*, const char*);
    using Init = int (*)(unsigned);
    using Quit = void (*)();
    using PollEvent = int (*)(SDL_Event*);
    using ControllerOpen = _SDL_GameController* (*)(int);
    using ControllerClose = void (*)(_SDL_GameController*);
    using ControllerFromInstance = _SDL_GameController* (*)(int);
    using EventWatchChange = void (*)(EventWatch, void*);
    using OpenUrl = int (*)(const char*);
    SetHint setHint_ = nullptr;
    Init init_ = nullptr;
    Quit quit_ = nullptr;
    PollEvent pollEvent_ = nullptr;
    ControllerOpen controllerOpen_ = nullptr;
    ControllerClose controllerClose_ = nullptr;
    ControllerFromInstance controllerFromInstance_ = nullptr;
    EventWatchChange addEventWatch_ = nullptr;
    EventWatchChange delEventWatch_ = nullptr;
    OpenUrl openUrl_ = nullptr;
};

// The gamepad through SDL: its events read a frame at a time while a controller is connected, and
// held directions repeated. Without a controller nothing is read: a new input device (a node in
// /dev/input, or one that SDL queues itself) wakes it to look for one for a few seconds.
class SdlGamepad : public Gamepad {
    Q_OBJECT
public:
    // The gamepad with SDL started, or null when SDL cannot read controllers.
    static SdlGamepad* start(SdlLibrary& sdl, QObject* parent);
    ~SdlGamepad() override;

private:
    enum Direction { Up, Down, Left, Right, DirectionCount };
    struct HeldBy {
        bool pad = false;   // the D-pad's button
        bool stick = false; // the left stick, past its dead zone
    };
    using HeldDirections = std::array<HeldBy, DirectionCount>;

    SdlGamepad(SdlLibrary& sdl, QObject* parent);
    void stop();
    static int watchEvent(void* gamepad, SDL_Event* event);
    void lookForControllers();
    void pollWhileNeeded();
    void readEvents();
    void button(int pad, int sdlButton, bool down);
    void stickMoved(int pad, int axis, int value);
    void direction(int pad, Direction which, bool HeldBy::*source, bool held);
    // The repeating direction, let go by `releasingPad` (or gone with it).
    void repeatHeldElsewhere(int releasingPad);
    void stopRepeat();
    static PadButton directionButton(Direction which);
    void send(PadButton button);

    SdlLibrary& sdl_;
    bool started_ = true;
    QTimer* frame_;
    QTimer* repeat_;
    QFileSystemWatcher* devices_;
    QDeadlineTimer lookingUntil_;
    QList<_SDL_GameController*> controllers_;
    std::map<int, HeldDirections> held_; // by pad (SDL's instance id)
    // The direction that repeats, if any, and the pad that holds it.
    int repeatingPad_ = -1;
    int repeating_ = -1;
};

} // namespace desktop
