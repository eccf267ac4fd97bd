// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for SDL2 (libSDL2-2.0.so.0, found first through LD_LIBRARY_PATH) with only what the
// program's gamepad loads, which records what it is asked: whether its start fails is the test's
// choice (VELANDOR_FAKE_SDL_INIT_FAILS), and its opener of URLs waits until the test lets it go.
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

extern "C" {
int SDL_SetHint(const char*, const char*);
int SDL_Init(unsigned);
void SDL_Quit();
int SDL_PollEvent(void*);
void* SDL_GameControllerOpen(int);
void SDL_GameControllerClose(void*);
void* SDL_GameControllerFromInstanceID(int);
void SDL_AddEventWatch(void*, void*);
void SDL_DelEventWatch(void*, void*);
int SDL_OpenURL(const char*);

// The test's side.
int fakeSdlStarted();     // SDL_Init calls that succeeded, less SDL_Quit calls since
void fakeSdlHoldOpener(); // SDL_OpenURL waits from now on, at most ten seconds
void fakeSdlReleaseOpener();
int fakeSdlOpenersWaiting();
bool fakeSdlOpenedOn(const char* url, std::thread::id* thread); // whether `url` was opened, where
}

namespace {

std::mutex mutex;
std::condition_variable changed;
int started = 0;
bool holding = false;
int waiting = 0;
std::string opened;
std::thread::id openedOn;

} // namespace

int SDL_SetHint(const char*, const char*) {
    return 1;
}

int SDL_Init(unsigned) {
    if (std::getenv("VELANDOR_FAKE_SDL_INIT_FAILS") != nullptr)
        return -1;
    const std::lock_guard lock(mutex);
    ++started;
    return 0;
}

void SDL_Quit() {
    const std::lock_guard lock(mutex);
    started = started > 0 ? started - 1 : 0;
}

int SDL_PollEvent(void*) {
    return 0;
}

void* SDL_GameControllerOpen(int) {
    return nullptr;
}

void SDL_GameControllerClose(void*) {}

void* SDL_GameControllerFromInstanceID(int) {
    return nullptr;
}

void SDL_AddEventWatch(void*, void*) {}

void SDL_DelEventWatch(void*, void*) {}

int SDL_OpenURL(const char* url) {
    std::unique_lock lock(mutex);
    ++waiting;
    changed.notify_all();
    changed.wait_for(lock, std::chrono::seconds(10), [] { return !holding; });
    --waiting;
    opened += std::string(url) + '\n';
    openedOn = std::this_thread::get_id();
    changed.notify_all();
    return 0;
}

int fakeSdlStarted() {
    const std::lock_guard lock(mutex);
    return started;
}

void fakeSdlHoldOpener() {
    const std::lock_guard lock(mutex);
    holding = true;
}

void fakeSdlReleaseOpener() {
    const std::lock_guard lock(mutex);
    holding = false;
    changed.notify_all();
}

int fakeSdlOpenersWaiting() {
    const std::lock_guard lock(mutex);
    return waiting;
}

bool fakeSdlOpenedOn(const char* url, std::thread::id* thread) {
    const std::lock_guard lock(mutex);
    *thread = openedOn;
    return opened.find(std::string(url) + '\n') != std::string::npos;
}
