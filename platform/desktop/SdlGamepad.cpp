// SPDX-License-Identifier: GPL-3.0-or-later
#include "SdlGamepad.h"

#include <cstring>
#include <dlfcn.h>
#include <QTimer>
#include <SDL2/SDL.h>

namespace desktop {

namespace {

// A held key's rhythm: the first repeat after half a second, then ten a second.
constexpr int kRepeatDelayMs = 500;
constexpr int kRepeatIntervalMs = 100;
// Read once a frame: quick enough for a thumb, and idle CPU stays small.
constexpr int kFrameMs = 16;
// The left stick counts as a direction past half its travel, and stops counting below a quarter,
// so that a thumb resting near the edge does not flicker.
constexpr int kStickPressed = 16384;
constexpr int kStickReleased = 8192;

template <class Function> bool symbol(void* handle, const char* name, Function& function) {
    void* address = dlsym(handle, name);
    if (address == nullptr)
        return false;
    static_assert(sizeof(function) == sizeof(address));
    std::memcpy(&function, &address, sizeof(function));
    return true;
}

} // namespace

SdlLibrary* SdlLibrary::load() {
    static SdlLibrary* const library = []() -> SdlLibrary* {
        void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return nullptr;
        auto* sdl = new SdlLibrary;
        if (!sdl->resolve(handle)) {
            delete sdl;
            dlclose(handle);
            return nullptr;
        }
        return sdl;
    }();
    return library;
}

bool SdlLibrary::resolve(void* handle) {
    return symbol(handle, "SDL_SetHint", setHint_) && symbol(handle, "SDL_Init", init_) &&
           symbol(handle, "SDL_PollEvent", pollEvent_) &&
           symbol(handle, "SDL_GameControllerOpen", controllerOpen_) &&
           symbol(handle, "SDL_GameControllerClose", controllerClose_) &&
           symbol(handle, "SDL_GameControllerFromInstanceID", controllerFromInstance_) &&
           symbol(handle, "SDL_OpenURL", openUrl_);
}

bool SdlLibrary::startControllers() {
    // SDL must not take the program's signals (it would turn Ctrl+C into an event nobody reads),
    // and reads the controllers whatever window has the focus: it has none of its own.
    setHint_(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    setHint_(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    return init_(SDL_INIT_GAMECONTROLLER) == 0;
}

bool SdlLibrary::nextEvent(void* event) {
    return pollEvent_(event) != 0;
}

_SDL_GameController* SdlLibrary::open(int deviceIndex) {
    return controllerOpen_(deviceIndex);
}

void SdlLibrary::close(_SDL_GameController* controller) {
    controllerClose_(controller);
}

_SDL_GameController* SdlLibrary::controllerOf(int instance) {
    return controllerFromInstance_(instance);
}

void SdlLibrary::openUrl(const QByteArray& url) {
    openUrl_(url.constData());
}

SdlGamepad::SdlGamepad(SdlLibrary& sdl, QObject* parent)
    : Gamepad(parent), sdl_(sdl), frame_(new QTimer(this)), repeat_(new QTimer(this)) {
    if (!sdl_.startControllers())
        return;
    frame_->setInterval(kFrameMs);
    connect(frame_, &QTimer::timeout, this, &SdlGamepad::readEvents);
    frame_->start();
    repeat_->setSingleShot(true);
    connect(repeat_, &QTimer::timeout, this, [this] {
        if (repeating_ < 0)
            return;
        send(directionButton(Direction(repeating_)));
        repeat_->start(kRepeatIntervalMs);
    });
}

SdlGamepad::~SdlGamepad() {
    for (_SDL_GameController* controller : std::as_const(controllers_))
        sdl_.close(controller);
}

void SdlGamepad::readEvents() {
    SDL_Event event;
    while (sdl_.nextEvent(&event)) {
        switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (_SDL_GameController* controller = sdl_.open(event.cdevice.which))
                controllers_.append(controller);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (_SDL_GameController* controller = sdl_.controllerOf(event.cdevice.which)) {
                controllers_.removeAll(controller);
                sdl_.close(controller);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            button(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            stickMoved(event.caxis.axis, event.caxis.value);
            break;
        default:
            break;
        }
    }
}

void SdlGamepad::button(int sdlButton, bool down) {
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return direction(Up, &Source::pad, down);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return direction(Down, &Source::pad, down);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return direction(Left, &Source::pad, down);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return direction(Right, &Source::pad, down);
    default:
        break;
    }
    if (!down)
        return;
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A:
        send(PadButton::A);
        break;
    case SDL_CONTROLLER_BUTTON_B:
        send(PadButton::B);
        break;
    case SDL_CONTROLLER_BUTTON_X:
        send(PadButton::X);
        break;
    case SDL_CONTROLLER_BUTTON_Y:
        send(PadButton::Y);
        break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        send(PadButton::PreviousControl);
        break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        send(PadButton::NextControl);
        break;
    default:
        break;
    }
}

void SdlGamepad::stickMoved(int axis, int value) {
    const auto along = [&](Direction negative, Direction positive) {
        for (const auto& [which, sign] : {std::pair{negative, -1}, std::pair{positive, 1}}) {
            const int travel = sign * value;
            const bool wasHeld = held_[which].stick;
            if (!wasHeld && travel >= kStickPressed)
                direction(which, &Source::stick, true);
            else if (wasHeld && travel < kStickReleased)
                direction(which, &Source::stick, false);
        }
    };
    if (axis == SDL_CONTROLLER_AXIS_LEFTX)
        along(Left, Right);
    else if (axis == SDL_CONTROLLER_AXIS_LEFTY)
        along(Up, Down);
}

// A direction held by the D-pad or the stick: pressed when either starts holding it, repeated
// while one holds it (the last one pressed, as with keys).
void SdlGamepad::direction(Direction which, bool Source::*source, bool held) {
    Source& sources = held_[which];
    const bool before = sources.pad || sources.stick;
    sources.*source = held;
    const bool now = sources.pad || sources.stick;
    if (now && !before) {
        repeating_ = which;
        send(directionButton(which));
        repeat_->start(kRepeatDelayMs);
    } else if (!now && before && repeating_ == which) {
        repeating_ = -1;
        repeat_->stop();
    }
}

PadButton SdlGamepad::directionButton(Direction which) {
    static constexpr PadButton kButtons[] = {PadButton::Up, PadButton::Down, PadButton::Left,
                                             PadButton::Right};
    return kButtons[which];
}

// A press is acted on once the events of the frame are read: what it does may open a box, whose
// own loop must go on reading the gamepad (a timer is not run again while it runs its handler).
void SdlGamepad::send(PadButton button) {
    QMetaObject::invokeMethod(
        this, [this, button] { emit pressed(button); }, Qt::QueuedConnection);
}

} // namespace desktop
