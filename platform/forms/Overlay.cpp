// SPDX-License-Identifier: GPL-3.0-or-later
#include "Overlay.h"

#include "RadioPanels.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace forms {

namespace {

// The windows drawn over the main window that show, last shown last.
QList<QPointer<QWidget>>& shownOverMainWindow() {
    static QList<QPointer<QWidget>> windows;
    return windows;
}

// What makes a window a part of the main window: each time it shows it is centred over the main
// window, raised, given the focus, and what is behind it waits; once it hides, that comes back.
class DrawnOverMainWindow : public QObject {
public:
    DrawnOverMainWindow(QWidget& window, QWidget& mainWindow)
        : QObject(&window), window_(window), mainWindow_(&mainWindow), edge_(new QFrame(&window)) {
        // A window's raised edge, as its frame would draw it: its ground is the main window's,
        // and the edge tells the one from the other at arm's length. Drawn over its controls'
        // margin, and blind to the mouse.
        edge_->setFrameStyle(QFrame::WinPanel | QFrame::Raised);
        edge_->setAttribute(Qt::WA_TransparentForMouseEvents);
        edge_->setFocusPolicy(Qt::NoFocus);
        edge_->setGeometry(window.rect());
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            shown();
        else if (event->type() == QEvent::Hide)
            hidden();
        else if (event->type() == QEvent::Resize)
            edge_->setGeometry(window_.rect());
        return false;
    }

private:
    void shown() {
        QWidget* focus = QApplication::focusWidget();
        if (focus != nullptr && !window_.isAncestorOf(focus))
            focusBefore_ = focus;
        shownOverMainWindow().removeAll(&window_);
        shownOverMainWindow().append(&window_);
        QRect place(QPoint(0, 0), window_.size());
        place.moveCenter(mainWindow_->rect().center());
        window_.move(place.topLeft());
        window_.raise();
        edge_->raise();
        // The control it had the focus on, else its first one.
        QWidget* inside = window_.focusWidget();
        if (inside == nullptr || !window_.isAncestorOf(inside) || !inside->isEnabled())
            inside = nextTabStop(window_, nullptr, true);
        if (inside != nullptr)
            inside->setFocus(Qt::ActiveWindowFocusReason);
        // What is behind waits, as behind a window in front: no press, key or shortcut reaches
        // it, and it shows so.
        for (QWidget* behind :
             mainWindow_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // (Labels, bevels and the mark around the focused control take no input, and stay
            // as they are.)
            if (behind == &window_ || !behind->isEnabled() ||
                qobject_cast<QFrame*>(behind) != nullptr ||
                behind->testAttribute(Qt::WA_TransparentForMouseEvents))
                continue;
            behind->setEnabled(false);
            disabled_.append(behind);
        }
    }

    void hidden() {
        shownOverMainWindow().removeAll(&window_);
        shownOverMainWindow().removeAll(nullptr);
        for (const QPointer<QWidget>& behind : std::as_const(disabled_))
            if (behind != nullptr)
                behind->setEnabled(true);
        disabled_.clear();
        QWidget* next = topWindowOverMain();
        if (focusBefore_ != nullptr && focusBefore_->isVisible() && focusBefore_->isEnabled())
            focusBefore_->setFocus(Qt::ActiveWindowFocusReason);
        else if (QWidget* inside = next != nullptr ? nextTabStop(*next, nullptr, true) : nullptr)
            inside->setFocus(Qt::ActiveWindowFocusReason);
        if (next != nullptr)
            next->raise();
        focusBefore_ = nullptr;
    }

    QWidget& window_;
    QPointer<QWidget> mainWindow_;
    QPointer<QWidget> focusBefore_;
    QList<QPointer<QWidget>> disabled_; // what it disabled behind it, to enable again
    QFrame* edge_;                      // a child of the window
};

} // namespace

void drawOverMainWindow(QWidget& window, QWidget& mainWindow) {
    const QSize size = window.size();
    window.setParent(&mainWindow, Qt::Widget);
    window.resize(size);
    // Its own ground, as a window has, over the controls it covers.
    window.setAutoFillBackground(true);
    window.hide();
    new DrawnOverMainWindow(window, mainWindow);
}

QWidget* topWindowOverMain() {
    auto& windows = shownOverMainWindow();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (*it != nullptr && (*it)->isVisible())
            return *it;
    return nullptr;
}

} // namespace forms
