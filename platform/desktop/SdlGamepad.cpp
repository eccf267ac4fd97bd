// SPDX-License-Identifier: GPL-3.0-or-later
#include "SdlGamepad.h"

#include <cstring>
#include <dlfcn.h>
#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QTimer>
#include <SDL2/SDL.h>
#include <utility>

namespace desktop {

namespace {

// A held key's rhythm: the first repeat after half a second, then ten a second.
constexpr int kRepeatDelayMs = 500;
constexpr int kRepeatIntervalMs = 100;
// Read once a frame: quick enough for a thumb, and idle CPU stays small.
constexpr int kFrameMs = 16;
// How long a new input device is given to show up as a controller: udev sets a node up (its
// rights, its properties) in well under a second; SDL without udev or inotify scans every 3 s.
constexpr int kLookForControllersMs = 5000;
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
           symbol(handle, "SDL_Quit", quit_) && symbol(handle, "SDL_PollEvent", pollEvent_) &&
           symbol(handle, "SDL_GameControllerOpen", controllerOpen_) &&
           symbol(handle, "SDL_GameControllerClose", controllerClose_) &&
           symbol(handle, "SDL_GameControllerFromInstanceID", controllerFromInstance_) &&
           symbol(handle, "SDL_AddEventWatch", addEventWatch_) &&
           symbol(handle, "SDL_DelEventWatch", delEventWatch_) &&
           symbol(handle, "SDL_OpenURL", openUrl_);
}

bool SdlLibrary::startControllers() {
    // SDL must not take the program's signals (it would turn Ctrl+C into an event nobody reads),
    // and reads the controllers whatever window has the focus: it has none of its own.
    setHint_(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    setHint_(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (init_(SDL_INIT_GAMECONTROLLER) == 0)
        return true;
    // What a failed start did start, it stops again.
    quit_();
    return false;
}

void SdlLibrary::stop() {
    quit_();
}

bool SdlLibrary::nextEvent(SDL_Event& event) {
    return pollEvent_(&event) != 0;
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

void SdlLibrary::addWatch(EventWatch watch, void* data) {
    addEventWatch_(watch, data);
}

void SdlLibrary::removeWatch(EventWatch watch, void* data) {
    delEventWatch_(watch, data);
}

void SdlLibrary::openUrl(const QByteArray& url) {
    openUrl_(url.constData());
}

SdlGamepad* SdlGamepad::start(SdlLibrary& sdl, QObject* parent) {
    if (!sdl.startControllers())
        return nullptr;
    return new SdlGamepad(sdl, parent);
}

SdlGamepad::SdlGamepad(SdlLibrary& sdl, QObject* parent)
    : Gamepad(parent), sdl_(sdl), frame_(new QTimer(this)), repeat_(new QTimer(this)),
      devices_(new QFileSystemWatcher(this)) {
    frame_->setInterval(kFrameMs);
    connect(frame_, &QTimer::timeout, this, &SdlGamepad::readEvents);
    repeat_->setSingleShot(true);
    connect(repeat_, &QTimer::timeout, this, [this] {
        if (repeating_ < 0)
            return;
        send(directionButton(Direction(repeating_)));
        repeat_->start(kRepeatIntervalMs);
    });
    // A controller plugged in, paired or made by Steam Input is a new node there; SDL's own view
    // of it (its udev or inotify watch) is read when its events are.
    if (!devices_->addPath(QStringLiteral("/dev/input")))
        devices_->addPath(QStringLiteral("/dev"));
    connect(devices_, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (!devices_->directories().contains(QStringLiteral("/dev/input")))
            devices_->addPath(QStringLiteral("/dev/input"));
        lookForControllers();
    });
    // A controller SDL adds itself (a virtual one), from whatever thread adds it.
    sdl_.addWatch(&SdlGamepad::watchEvent, this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SdlGamepad::stop);
    // The controllers already there are queued by SDL's start.
    readEvents();
}

SdlGamepad::~SdlGamepad() {
    stop();
}

// SDL is stopped with the program's event loop, or before the gamepad goes if that is first.
void SdlGamepad::stop() {
    if (!std::exchange(started_, false))
        return;
    frame_->stop();
    stopRepeat();
    sdl_.removeWatch(&SdlGamepad::watchEvent, this);
    for (_SDL_GameController* controller : std::as_const(controllers_))
        sdl_.close(controller);
    controllers_.clear();
    sdl_.stop();
}

int SdlGamepad::watchEvent(void* gamepad, SDL_Event* event) {
    if (event->type == SDL_JOYDEVICEADDED || event->type == SDL_CONTROLLERDEVICEADDED)
        QMetaObject::invokeMethod(
            static_cast<SdlGamepad*>(gamepad),
            [gamepad] { static_cast<SdlGamepad*>(gamepad)->lookForControllers(); },
            Qt::QueuedConnection);
    return 1;
}

// A device came: SDL may see it as a controller once udev has set it up, which takes a moment.
void SdlGamepad::lookForControllers() {
    if (!started_)
        return;
    lookingUntil_.setRemainingTime(kLookForControllersMs);
    pollWhileNeeded();
}

// Read a frame at a time while there is a controller to read, or one may come.
void SdlGamepad::pollWhileNeeded() {
    const bool needed = started_ && (!controllers_.isEmpty() || !lookingUntil_.hasExpired());
    if (needed && !frame_->isActive())
        frame_->start();
    else if (!needed)
        frame_->stop();
}

void SdlGamepad::readEvents() {
    SDL_Event event;
    while (sdl_.nextEvent(event)) {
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
            held_.erase(event.cdevice.which);
            if (repeatingPad_ == event.cdevice.which)
                repeatHeldElsewhere(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            button(event.cbutton.which, event.cbutton.button,
                   event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            stickMoved(event.caxis.which, event.caxis.axis, event.caxis.value);
            break;
        default:
            break;
        }
    }
    pollWhileNeeded();
}

void SdlGamepad::button(int pad, int sdlButton, bool down) {
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return direction(pad, Up, &HeldBy::pad, down);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return direction(pad, Down, &HeldBy::pad, down);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return direction(pad, Left, &HeldBy::pad, down);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return direction(pad, Right, &HeldBy::pad, down);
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

void SdlGamepad::stickMoved(int pad, int axis, int value) {
    const auto along = [&](Direction negative, Direction positive) {
        for (const auto& [which, sign] : {std::pair{negative, -1}, std::pair{positive, 1}}) {
            const int travel = sign * value;
            const bool wasHeld = held_[pad][which].stick;
            if (!wasHeld && travel >= kStickPressed)
                direction(pad, which, &HeldBy::stick, true);
            else if (wasHeld && travel < kStickReleased)
                direction(pad, which, &HeldBy::stick, false);
        }
    };
    if (axis == SDL_CONTROLLER_AXIS_LEFTX)
        along(Left, Right);
    else if (axis == SDL_CONTROLLER_AXIS_LEFTY)
        along(Up, Down);
}

// A direction held by a pad's D-pad or stick: pressed when either starts holding it, repeated
// while one holds it (the last one pressed, as with keys). Each pad holds its own directions: a
// direction that one lets go goes on repeating while another still holds it.
void SdlGamepad::direction(int pad, Direction which, bool HeldBy::*source, bool held) {
    HeldBy& sources = held_[pad][which];
    const bool before = sources.pad || sources.stick;
    sources.*source = held;
    const bool now = sources.pad || sources.stick;
    if (now && !before) {
        repeatingPad_ = pad;
        repeating_ = which;
        send(directionButton(which));
        repeat_->start(kRepeatDelayMs);
    } else if (!now && before && repeatingPad_ == pad && repeating_ == which) {
        repeatHeldElsewhere(pad);
    }
}

void SdlGamepad::repeatHeldElsewhere(int releasingPad) {
    for (const auto& [pad, held] : held_) {
        const HeldBy& sources = held[std::size_t(repeating_)];
        if (pad != releasingPad && (sources.pad || sources.stick)) {
            repeatingPad_ = pad;
            return;
        }
    }
    stopRepeat();
}

void SdlGamepad::stopRepeat() {
    repeatingPad_ = -1;
    repeating_ = -1;
    repeat_->stop();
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
