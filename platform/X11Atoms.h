// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGui/qtguiglobal.h>

#if QT_CONFIG(xcb)
#include <QList>
#include <xcb/xcb.h>

namespace platform::x11 {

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

} // namespace platform::x11
#endif
