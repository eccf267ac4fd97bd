// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Atoms.h"

#include "EventEdge.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <QGuiApplication>
#include <QWidget>
#include <utility>

namespace desktop::x11 {

namespace {

template <class Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

} // namespace

xcb_connection_t* connection() {
    const auto* x11 = qGuiApp != nullptr
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr),
                                               &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QList<uint32_t> values32(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                         xcb_atom_t type) {
    const auto cookie = xcb_get_property(connection, 0, window, property, type, 0, 1024);
    const Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr),
                                                &std::free);
    QList<uint32_t> values;
    if (!reply || reply->type != type || reply->format != 32)
        return values;
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(uint32_t));
    for (int i = 0; i < count; ++i)
        values.append(data[i]);
    return values;
}

QList<xcb_atom_t> atomList(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    return values32(connection, window, property, XCB_ATOM_ATOM);
}

bool windowManagerSupports(xcb_connection_t* connection, const char* hint) {
    return atomList(connection, rootWindow(connection), atom(connection, "_NET_SUPPORTED"))
        .contains(atom(connection, hint));
}

void sendToWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                         const std::array<uint32_t, 5>& data) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(connection, 0, rootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

PropertyWatch::PropertyWatch(QWidget& window, const char* property, std::function<bool()> changed)
    : QObject(&window), window_(window), property_(atom(connection(), property)),
      changed_(std::move(changed)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool PropertyWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (changed_ == nullptr || change->atom != property_ ||
        change->window != static_cast<xcb_window_t>(window_.internalWinId()))
        return false;
    bool keepWatching = false; // a failure ends the watch
    runAtEdge([&] { keepWatching = changed_(); });
    if (!keepWatching) {
        changed_ = nullptr;
        deleteLater();
    }
    return false; // Qt reads the property too
}

} // namespace desktop::x11
