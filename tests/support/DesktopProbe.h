// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the X server and the window manager hold about the test's windows, read back from the
// server itself through the program's own X connection: the running window manager, a window's
// states, its frame, the stacking order. Every reading is empty when the test does not run on
// X11.
#include "X11Atoms.h"

#include <cstdlib>
#include <memory>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace probe {

using desktop::x11::connection;

template <class Reply> std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply) {
    return {reply, &std::free};
}

inline xcb_window_t root() {
    return desktop::x11::rootWindow(connection());
}

inline xcb_atom_t atom(const char* name) {
    return desktop::x11::atom(connection(), name);
}

inline QList<uint32_t> property(xcb_window_t window, const char* name, xcb_atom_t type) {
    if (connection() == nullptr)
        return {};
    return desktop::x11::values32(connection(), window, atom(name), type);
}

// A window manager that follows the desktop standard announces itself on the root window.
inline bool windowManagerRunning() {
    return connection() != nullptr &&
           !property(root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).isEmpty();
}

inline QStringList states(QWidget& window) {
    QStringList names;
    for (uint32_t state : property(xcb_window_t(window.winId()), "_NET_WM_STATE", XCB_ATOM_ATOM)) {
        auto reply = owned(
            xcb_get_atom_name_reply(connection(), xcb_get_atom_name(connection(), state), nullptr));
        if (reply)
            names << QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                                         xcb_get_atom_name_name_length(reply.get()));
    }
    return names;
}

// The window's ancestor just below the root window: the window manager's frame around it, or the
// window itself when nothing frames it (or 0 when the server does not answer).
inline xcb_window_t outermost(QWidget& window) {
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return XCB_WINDOW_NONE;
    xcb_window_t outer = xcb_window_t(window.winId());
    for (;;) {
        auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, outer), nullptr));
        if (!tree)
            return XCB_WINDOW_NONE;
        if (tree->parent == tree->root)
            return outer;
        outer = tree->parent;
    }
}

// The window manager's frame around the window, or none (0) while it has not framed it.
inline xcb_window_t frame(QWidget& window) {
    const xcb_window_t outer = outermost(window);
    return outer == xcb_window_t(window.winId()) ? xcb_window_t(XCB_WINDOW_NONE) : outer;
}

// The outer rectangle of the window on the screen: the window manager's frame around it, or the
// window itself when nothing frames it.
inline QRect outerGeometry(QWidget& window) {
    xcb_connection_t* c = connection();
    const xcb_window_t outer = outermost(window);
    if (outer == XCB_WINDOW_NONE)
        return {};
    auto geometry = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, outer), nullptr));
    if (!geometry)
        return {};
    return QRect(geometry->x, geometry->y, geometry->width + 2 * geometry->border_width,
                 geometry->height + 2 * geometry->border_width);
}

// Position of the window in the window manager's stacking order, bottom first; -1 if absent.
inline int stackingIndex(QWidget& window) {
    return int(property(root(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW)
                   .indexOf(uint32_t(window.winId())));
}

// Waits until the window manager has handled everything that came before: it is asked the frame of
// a window made for the purpose, and answers requests in the order they come. True at once where
// no window manager runs; false when it does not answer within the time.
inline bool windowManagerCaughtUp(int timeoutMs = 5000) {
    if (!windowManagerRunning())
        return true;
    xcb_connection_t* c = connection();
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root(), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    desktop::x11::sendToWindowManager(c, probe, atom("_NET_REQUEST_FRAME_EXTENTS"));
    const bool answered = QTest::qWaitFor(
        [probe] { return property(probe, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).size() == 4; },
        timeoutMs);
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    return answered;
}

enum class StateChange : uint32_t { Remove = 0, Add = 1 };

// Asks the window manager to add or remove states of a window, as a pager may.
inline void changeStates(QWidget& window, StateChange change, const char* first,
                         const char* second = nullptr) {
    desktop::x11::sendToWindowManager(
        connection(), xcb_window_t(window.winId()), atom("_NET_WM_STATE"),
        {uint32_t(change), atom(first),
         second != nullptr ? atom(second) : xcb_atom_t(XCB_ATOM_NONE), 2 /* from a pager */});
}

} // namespace probe
