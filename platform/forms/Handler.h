// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QObject>
#include <type_traits>
#include <utility>

namespace forms {

// Gives the failure being caught to the application's default handling: the stop box with the
// application's title; the program goes on. Called inside a catch block.
void handleFailure() noexcept;

// Runs a handler and stops any failure at its edge. Qt does not let an exception cross its
// signal machinery or its event loop, so none may leave a handler.
template <class Handler> void runHandler(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        handleFailure();
    }
}

// Connects a handler (a member function of `receiver` without arguments, or a callable without
// arguments) to a signal through runHandler. Every handler of the program is connected this way.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection connectHandler(const Sender* sender, Signal signal, Receiver* receiver,
                                       Handler handler) {
    return QObject::connect(
        sender, signal, receiver,
        [receiver, handler] {
            runHandler([&] {
                if constexpr (std::is_member_function_pointer_v<Handler>)
                    std::invoke(handler, receiver);
                else
                    std::invoke(handler);
            });
        });
}

} // namespace forms
