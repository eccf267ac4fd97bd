// SPDX-License-Identifier: GPL-3.0-or-later
// On X11 the window manager tells a window's frame in its _NET_FRAME_EXTENTS property, also
// before it frames the window when asked with _NET_REQUEST_FRAME_EXTENTS.
#include "FrameExtents.h"
#include "X11Atoms.h"

#include <optional>
#include <QTimer>
#include <QWidget>

namespace desktop {

namespace {

// The window manager answers within a few milliseconds; past this, the window stays where it was
// placed without its frame.
constexpr int kAnswerTimeoutMs = 1000;

// The frame the window manager gave the last window it told one, in the screen's pixels: the best
// guess for the next window, which is most often framed the same way.
std::optional<QList<uint32_t>> lastExtents;

std::optional<QList<uint32_t>> extentsOf(xcb_connection_t* connection, xcb_window_t id) {
    QList<uint32_t> sides = x11::values32(
        connection, id, x11::atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    if (sides.size() != 4)
        return std::nullopt;
    lastExtents = sides;
    return sides;
}

// _NET_FRAME_EXTENTS holds left, right, top, bottom, in the screen's own pixels.
QMargins toMargins(const QList<uint32_t>& sides, qreal devicePixelRatio) {
    const auto logical = [devicePixelRatio](uint32_t side) {
        return qRound(side / devicePixelRatio);
    };
    return {logical(sides[0]), logical(sides[2]), logical(sides[1]), logical(sides[3])};
}

} // namespace

void withFrameMargins(QWidget& window, std::function<void(const QMargins& frame)> place) {
    xcb_connection_t* connection = x11::connection();
    if (connection == nullptr ||
        !x11::windowManagerSupports(connection, "_NET_REQUEST_FRAME_EXTENTS")) {
        place({});
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const qreal ratio = window.devicePixelRatioF();
    if (const auto known = extentsOf(connection, id)) {
        place(toMargins(*known, ratio));
        return;
    }
    const QList<uint32_t> guess = lastExtents.value_or(QList<uint32_t>{0, 0, 0, 0});
    place(toMargins(guess, ratio));

    // The answer comes as a change of the window's property.
    auto* watch = new x11::PropertyWatch(window, "_NET_FRAME_EXTENTS", [=, &window] {
        const auto answer = extentsOf(connection, id);
        if (!answer)
            return true; // deleted, not yet set: wait on
        if (*answer != guess)
            place(toMargins(*answer, window.devicePixelRatioF()));
        return false;
    });
    QTimer::singleShot(kAnswerTimeoutMs, watch, &QObject::deleteLater);
    x11::sendToWindowManager(connection, id, x11::atom(connection, "_NET_REQUEST_FRAME_EXTENTS"));
}

} // namespace desktop
