// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrameExtents.h"

#include "X11Atoms.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// The window manager answers within a few milliseconds; past this, the window is placed without
// its frame rather than held back.
constexpr int kAnswerTimeoutMs = 300;

} // namespace

QMargins expectedFrameMargins([[maybe_unused]] QWidget& window) {
#if QT_CONFIG(xcb)
    xcb_connection_t* connection = x11::connection();
    if (connection == nullptr ||
        !x11::windowManagerSupports(connection, "_NET_REQUEST_FRAME_EXTENTS"))
        return {};
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t extents = x11::atom(connection, "_NET_FRAME_EXTENTS");
    const auto read = [&] {
        return x11::values32(connection, id, extents, XCB_ATOM_CARDINAL);
    };

    QList<uint32_t> sides = read();
    if (sides.size() != 4) {
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = id;
        request.type = x11::atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
        xcb_send_event(connection, 0, x11::rootWindow(connection),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&request));
        xcb_flush(connection);
        const QDeadlineTimer deadline(kAnswerTimeoutMs);
        while ((sides = read()).size() != 4 && !deadline.hasExpired())
            QThread::msleep(2);
    }
    if (sides.size() != 4)
        return {};
    // _NET_FRAME_EXTENTS holds left, right, top, bottom, in the screen's own pixels.
    const qreal ratio = window.devicePixelRatioF();
    const auto logical = [ratio](uint32_t side) {
        return qRound(side / ratio);
    };
    return QMargins(logical(sides[0]), logical(sides[2]), logical(sides[1]), logical(sides[3]));
#elif defined(Q_OS_WIN)
    // Windows draws the frame itself and knows it from the window's styles once the native window
    // exists.
    window.winId();
    const QWindow* native = window.windowHandle();
    return native != nullptr ? native->frameMargins() : QMargins();
#else
    return {};
#endif
}

} // namespace platform
