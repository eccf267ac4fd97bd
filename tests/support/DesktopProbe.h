// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the X server and the window manager hold about the test's windows, read back from the
// server itself: the running window manager, a window's states, its frame, the stacking order.
// Every reading is empty when the test does not run on X11.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <QGuiApplication>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <xcb/xcb.h>

namespace desktop {

inline xcb_connection_t* connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

inline xcb_window_t root() {
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

template <class Reply> std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply) {
    return {reply, &std::free};
}

inline xcb_atom_t atom(const char* name) {
    auto reply = owned(xcb_intern_atom_reply(
        connection(), xcb_intern_atom(connection(), 0, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

inline QList<uint32_t> property(xcb_window_t window, const char* name, xcb_atom_t type) {
    QList<uint32_t> values;
    if (connection() == nullptr)
        return values;
    auto reply = owned(xcb_get_property_reply(
        connection(), xcb_get_property(connection(), 0, window, atom(name), type, 0, 4096),
        nullptr));
    if (!reply || reply->format != 32)
        return values;
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        values.append(data[i]);
    return values;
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

// The window manager's frame around the window: its ancestor just below the root window, or none
// (0) while the window manager has not framed it.
inline xcb_window_t frame(QWidget& window) {
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return XCB_WINDOW_NONE;
    const auto client = xcb_window_t(window.winId());
    xcb_window_t outer = client;
    for (;;) {
        auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, outer), nullptr));
        if (!tree)
            return XCB_WINDOW_NONE;
        if (tree->parent == tree->root)
            return outer == client ? xcb_window_t(XCB_WINDOW_NONE) : outer;
        outer = tree->parent;
    }
}

// The outer rectangle of the window on the screen: the window manager's frame around it, or the
// window itself when nothing frames it.
inline QRect outerGeometry(QWidget& window) {
    xcb_connection_t* c = connection();
    if (c == nullptr)
        return {};
    xcb_window_t outer = xcb_window_t(window.winId());
    for (;;) {
        auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, outer), nullptr));
        if (!tree || tree->parent == tree->root)
            break;
        outer = tree->parent;
    }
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

enum class StateChange : uint32_t { Remove = 0, Add = 1 };

// Asks the window manager to add or remove states of a window, as a pager may.
inline void changeStates(QWidget& window, StateChange change, const char* first,
                         const char* second = nullptr) {
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = xcb_window_t(window.winId());
    request.type = atom("_NET_WM_STATE");
    request.data.data32[0] = uint32_t(change);
    request.data.data32[1] = atom(first);
    request.data.data32[2] = second != nullptr ? atom(second) : xcb_atom_t(XCB_ATOM_NONE);
    request.data.data32[3] = 2; // from a pager
    xcb_send_event(connection(), 0, root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection());
}

} // namespace desktop
