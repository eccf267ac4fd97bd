// SPDX-License-Identifier: GPL-3.0-or-later
// The controller's library as the program loads, starts and stops it, through a stand-in that
// records what it is asked (fake_sdl2.cpp): no gamepad where SDL cannot start, SDL stopped with
// the gamepad, and Steam's keyboard asked for off the GUI thread, in the order asked.
#include "GameMode.h"

#include <dlfcn.h>
#include <QCoreApplication>
#include <QTest>
#include <thread>

namespace {

// A function of the stand-in, in the copy the program loaded.
template <class Function> Function* fake(const char* name) {
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr)
        qFatal("the program has not loaded SDL");
    void* address = dlsym(library, name);
    if (address == nullptr)
        qFatal("no %s: not the stand-in", name);
    dlclose(library);
    return reinterpret_cast<Function*>(address);
}

int sdlStarted() {
    return fake<int()>("fakeSdlStarted")();
}
int openersWaiting() {
    return fake<int()>("fakeSdlOpenersWaiting")();
}
bool openedOn(const QString& url, std::thread::id* thread) {
    return fake<bool(const char*, std::thread::id*)>("fakeSdlOpenedOn")(url.toUtf8().constData(),
                                                                        thread);
}

} // namespace

class TestSdlGamepad : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(desktop::inGameMode()); }

    void noGamepadWhereSdlCannotStart() {
        qputenv("VELANDOR_FAKE_SDL_INIT_FAILS", "1");
        QObject owner;
        desktop::Gamepad* gamepad = desktop::Gamepad::start(&owner);
        qunsetenv("VELANDOR_FAKE_SDL_INIT_FAILS");
        QCOMPARE(gamepad, nullptr);
        QVERIFY(owner.children().isEmpty());
        QCOMPARE(sdlStarted(), 0);
    }

    void sdlStoppedWithTheGamepad() {
        auto* owner = new QObject;
        QVERIFY(desktop::Gamepad::start(owner) != nullptr);
        QCOMPARE(sdlStarted(), 1);
        delete owner;
        QCOMPARE(sdlStarted(), 0);
    }

    // SDL's opener waits for its child: the program goes on meanwhile, and the close waits for
    // the open.
    void keyboardAskedForOffTheGuiThread() {
        fake<void()>("fakeSdlHoldOpener")();
        const QRect field(10, 20, 300, 40);
        desktop::openScreenKeyboard(field);
        desktop::closeScreenKeyboard();
        QTRY_COMPARE(openersWaiting(), 1);
        QTest::qWait(100);
        QCOMPARE(openersWaiting(), 1);
        std::thread::id thread;
        QVERIFY(!openedOn(desktop::screenKeyboardOpenRequest(field), &thread));
        fake<void()>("fakeSdlReleaseOpener")();
        QTRY_VERIFY(openedOn(QStringLiteral("steam://close/keyboard"), &thread));
        QVERIFY(openedOn(desktop::screenKeyboardOpenRequest(field), &thread));
        QVERIFY(thread != std::this_thread::get_id());
    }
};

QTEST_GUILESS_MAIN(TestSdlGamepad)
#include "test_sdl_gamepad.moc"
