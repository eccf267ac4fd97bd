// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>
#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <xcb/xcb.h>

class QWidget;

// The program's own X connection, for the desktop hints Qt has no API for. Built only where Qt
// runs on X11; at run time Qt may still use another platform, where connection() is null.
namespace desktop::x11 {

// The program's connection to the X server, or null when Qt does not run on X11.
xcb_connection_t* connection();
xcb_window_t rootWindow(xcb_connection_t* connection);
xcb_atom_t atom(xcb_connection_t* connection, const char* name);
// The 32-bit values of a window's (or the root window's) property of the given type; empty when
// the window does not hold it.
QList<uint32_t> values32(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                         xcb_atom_t type);
// The atoms a window holds in a property of type ATOM.
QList<xcb_atom_t> atomList(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property);
// Whether the running window manager announces this hint in _NET_SUPPORTED.
bool windowManagerSupports(xcb_connection_t* connection, const char* hint);
// Sends a client message about `window` to the window manager (through the root window).
void sendToWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                         const std::array<uint32_t, 5>& data = {});

// Calls `changed` each time the X server reports a change of `property` on the native window of
// `window` (Qt asks for these notifications on its own windows): no polling, nothing waits. The
// watch ends when `changed` returns false (or fails), when it is deleted, or with the window, of
// which it is a child.
class PropertyWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    PropertyWatch(QWidget& window, const char* property, std::function<bool()> changed);

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    QWidget& window_;
    xcb_atom_t property_;
    std::function<bool()> changed_;
};

} // namespace desktop::x11
