// SPDX-License-Identifier: GPL-3.0-or-later
// On X11 the window carries the skip-taskbar and skip-pager states of the window-manager hints.
#include "EventEdge.h"
#include "TaskbarEntry.h"
#include "X11Atoms.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace desktop {

namespace {

constexpr const char* kStates[] = {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"};

// How many times, each time the window is shown, the window manager is asked again for states it
// dropped: enough for one that lets go of the window and frames it anew, and bounded for one that
// never grants them.
constexpr int kRequestsPerShow = 8;

bool hasStates(xcb_connection_t* connection, xcb_window_t id) {
    const QList<xcb_atom_t> states =
        x11::atomList(connection, id, x11::atom(connection, "_NET_WM_STATE"));
    for (const char* name : kStates)
        if (!states.contains(x11::atom(connection, name)))
            return false;
    return true;
}

// Asks the window manager to add the states to a window it manages.
void requestStates(xcb_connection_t* connection, xcb_window_t id) {
    x11::sendToWindowManager(connection, id, x11::atom(connection, "_NET_WM_STATE"),
                             {1 /* add */, x11::atom(connection, kStates[0]),
                              x11::atom(connection, kStates[1]), 1 /* from an application */});
}

// A window manager still letting go of the window from its last hide deletes the states after
// the window is shown again, and frames it anew without them. This watch sees every change of the
// window's states and, while the window is shown, asks for the missing ones again.
class DroppedStatesWatch final : public QObject {
public:
    static constexpr const char* kName = "velandor_taskbar_states";

    DroppedStatesWatch(QWidget& window, xcb_connection_t* connection) : QObject(&window) {
        setObjectName(QLatin1String(kName));
        new x11::PropertyWatch(window, "_NET_WM_STATE", [this, &window, connection] {
            const auto id = static_cast<xcb_window_t>(window.internalWinId());
            if (requestsLeft_ > 0 && id != 0 && window.isVisible() && !hasStates(connection, id)) {
                --requestsLeft_;
                requestStates(connection, id);
            }
            return true;
        });
    }

    static DroppedStatesWatch& of(QWidget& window, xcb_connection_t* connection) {
        QObject* watch =
            window.findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
        if (auto* existing = dynamic_cast<DroppedStatesWatch*>(watch))
            return *existing;
        return *new DroppedStatesWatch(window, connection);
    }

    // Called each time the window is about to be shown.
    void rearm() { requestsLeft_ = kRequestsPerShow; }

private:
    int requestsLeft_ = 0;
};

} // namespace

void keepOutOfTaskbar(QWidget& window) {
    xcb_connection_t* connection = x11::connection();
    if (connection == nullptr)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t property = x11::atom(connection, "_NET_WM_STATE");
    // Before mapping, the states are the window's own property, which Qt completes (and does not
    // overwrite) when it maps the window.
    QList<xcb_atom_t> states = x11::atomList(connection, id, property);
    for (const char* name : kStates) {
        const xcb_atom_t state = x11::atom(connection, name);
        if (!states.contains(state))
            states.append(state);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.constData());
    xcb_flush(connection);
    DroppedStatesWatch::of(window, connection).rearm();
    // Once shown, ask for them too: some window managers read no states of their own when they
    // frame a window, and grant them only on request.
    QTimer::singleShot(0, &window, [window = QPointer<QWidget>(&window), connection, id] {
        runAtEdge([&] {
            if (window != nullptr && window->isVisible())
                requestStates(connection, id);
        });
    });
}

} // namespace desktop
