// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskbarEntry.h"

#include "X11Atoms.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform {

#if QT_CONFIG(xcb)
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
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = x11::atom(connection, "_NET_WM_STATE");
    request.data.data32[0] = 1; // add
    request.data.data32[1] = x11::atom(connection, kStates[0]);
    request.data.data32[2] = x11::atom(connection, kStates[1]);
    request.data.data32[3] = 1; // from a normal application
    xcb_send_event(connection, 0, x11::rootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
}

// A window manager still letting go of the window from its last hide deletes the states after
// the window is shown again, and frames it anew without them. This watch sees every change of the
// window's states and, while the window is shown, asks for the missing ones again.
class DroppedStatesWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    static constexpr const char* kName = "velandor_taskbar_states";

    DroppedStatesWatch(QWidget& window, xcb_connection_t* connection)
        : QObject(&window), window_(window), connection_(connection),
          stateProperty_(x11::atom(connection, "_NET_WM_STATE")) {
        setObjectName(QLatin1String(kName));
        QCoreApplication::instance()->installNativeEventFilter(this);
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

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        const auto id = static_cast<xcb_window_t>(window_.winId());
        if (change->window != id || change->atom != stateProperty_ || requestsLeft_ == 0 ||
            !window_.isVisible() || hasStates(connection_, id))
            return false;
        --requestsLeft_;
        requestStates(connection_, id);
        return false; // Qt reads the states too
    }

private:
    QWidget& window_;
    xcb_connection_t* connection_;
    xcb_atom_t stateProperty_;
    int requestsLeft_ = 0;
};

} // namespace
#elif defined(Q_OS_WIN)
namespace {

// A window that another window owns never gets a taskbar button of its own. Its owner is a native
// window of its own that is never shown, not the main window: an owned window always stays in
// front of its owner, and the main window must be able to come in front of this one.
QWindow& hiddenOwnerOf(QWidget& window) {
    const QString name = QStringLiteral("velandor_taskbar_owner");
    if (auto* owner = window.findChild<QWindow*>(name, Qt::FindDirectChildrenOnly))
        return *owner;
    auto* owner = new QWindow;
    owner->setObjectName(name);
    // Destroyed with the window, while the application that drew it still exists.
    owner->QObject::setParent(&window);
    owner->create();
    return *owner;
}

} // namespace
#endif

void keepOutOfTaskbar([[maybe_unused]] QWidget& window) {
#if QT_CONFIG(xcb)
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
        if (window != nullptr && window->isVisible())
            requestStates(connection, id);
    });
#elif defined(Q_OS_WIN)
    // Qt makes the transient parent the owner each time it shows the window.
    window.winId();
    if (QWindow* native = window.windowHandle(); native != nullptr)
        native->setTransientParent(&hiddenOwnerOf(window));
#endif
}

} // namespace platform
