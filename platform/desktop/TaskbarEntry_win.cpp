// SPDX-License-Identifier: GPL-3.0-or-later
// On Windows a window that another window owns never gets a taskbar button of its own.
#include "TaskbarEntry.h"

#include <QWidget>
#include <QWindow>

namespace desktop {

namespace {

// The owner is a native window of its own that is never shown, not the main window: an owned
// window always stays in front of its owner, and the main window must be able to come in front
// of this one.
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

void keepOutOfTaskbar(QWidget& window) {
    // Qt makes the transient parent the owner each time it shows the window.
    window.winId();
    if (QWindow* native = window.windowHandle(); native != nullptr)
        native->setTransientParent(&hiddenOwnerOf(window));
}

} // namespace desktop
