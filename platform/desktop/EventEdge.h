// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <utility>

namespace desktop {

// A failure in the desktop layer's own handling of an event (a window manager's answer, a request
// sent once a window shows) cannot cross Qt's event loop: it stops at this edge. What becomes of
// it is the program's choice, set once by the layer that owns the windows; until then its message
// goes to standard error, and the program goes on.

// Called inside the catch block, with the failure being caught.
using FailureHandling = void (*)() noexcept;
void setFailureHandling(FailureHandling handling) noexcept;

// Gives the failure being caught to the handling set. Called inside a catch block.
void handleFailureAtEdge() noexcept;

template <class Callable> void runAtEdge(Callable&& callable) noexcept {
    try {
        std::forward<Callable>(callable)();
    } catch (...) {
        handleFailureAtEdge();
    }
}

} // namespace desktop
