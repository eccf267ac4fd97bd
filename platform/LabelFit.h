// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <QLabel>
#include <QWidget>

namespace platform {

// The windows are designed for the "MS Sans Serif" face of Windows; the face available here
// sets a few texts slightly wider, so a label whose text would be cut grows the way an
// auto-sized label of the form library does, but around its centre and keeping its margins inside
// the window: a wrapped label first gets wider (so that its paragraph keeps its lines), then
// taller; a one-line label gets wider. Labels whose text fits keep their design size.
inline void growLabelToFitText(QLabel& label) {
    const QRect design = label.geometry();
    const int room =
        label.parentWidget() != nullptr ? label.parentWidget()->width() : design.right() + 1;
    const auto placeWidth = [&](int width, int margin) {
        width = std::min(width, room - 2 * margin);
        const int left =
            std::clamp(design.center().x() - (width - 1) / 2, margin, room - margin - width);
        label.setGeometry(left, design.top(), width, design.height());
    };

    if (label.wordWrap()) {
        if (label.heightForWidth(design.width()) <= design.height())
            return;
        const int widest = room - 2 * design.left();
        for (int width = design.width() + 1; width <= widest; ++width) {
            if (label.heightForWidth(width) <= design.height()) {
                placeWidth(width, design.left());
                return;
            }
        }
        label.resize(design.width(), label.heightForWidth(design.width()));
        return;
    }
    const int needed = label.sizeHint().width();
    if (needed > design.width())
        placeWidth(needed, 0);
}

// Applies growLabelToFitText to every text label of a window, once its design is set up.
inline void growLabelsToFitText(QWidget& window) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->pixmap().isNull())
            growLabelToFitText(*label);
    }
}

} // namespace platform
