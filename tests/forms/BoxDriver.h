// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <utility>

// Acts on the next modal box as soon as it is open: a test calls the function that shows a box,
// and the action (reading it, pressing a key, closing it) runs inside the box's own loop.
class BoxDriver : public QObject {
public:
    explicit BoxDriver(std::function<void(QDialog&)> action) : action_(std::move(action)) {
        connect(&poll_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            poll_.stop();
            seen_ = true;
            action_(*box);
        });
        poll_.start(10);
    }

    bool sawABox() const { return seen_; }

private:
    std::function<void(QDialog&)> action_;
    QTimer poll_;
    bool seen_ = false;
};
