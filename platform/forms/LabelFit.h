// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cmath>
#include <QFontMetricsF>
#include <QLabel>
#include <QWidget>

namespace forms {

constexpr int kLabelMargin = 2;

// Narrows the word gaps of a one-line label, by whole pixels of the screen and at most half a
// space, until its text is no wider than `width`.
inline void closeUpWordGaps(QLabel& label, int width) {
    const auto gaps = qreal(label.text().count(QLatin1Char(' ')));
    const qreal excess = QFontMetricsF(label.font()).horizontalAdvance(label.text()) - width;
    if (gaps == 0 || excess <= 0)
        return;
    const qreal ratio = label.devicePixelRatioF();
    const qreal widest = QFontMetricsF(label.font()).horizontalAdvance(QLatin1Char(' ')) / 2;
    const qreal narrower = std::min(std::ceil(excess / gaps * ratio) / ratio, widest);
    QFont font = label.font();
    font.setWordSpacing(font.wordSpacing() - narrower);
    label.setFont(font);
}

// The windows are designed for the "MS Sans Serif" face of Windows; the face available here
// sets a few texts slightly wider, so a label whose text would be cut grows the way an
// auto-sized label of the form library does, but around its centre and keeping its margins inside
// the window: a wrapped label first gets wider (so that its paragraph keeps its lines), then
// taller; a one-line label gets wider, and if the window is too narrow for it with a margin of
// kLabelMargin on each side, its word gaps close up by up to half a space (the glyphs themselves
// are untouched). Labels whose text fits keep their design size.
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
    if (label.sizeHint().width() <= design.width())
        return;
    closeUpWordGaps(label, room - 2 * kLabelMargin);
    placeWidth(label.sizeHint().width(), kLabelMargin);
}

// Applies growLabelToFitText to every text label of a window, once its design is set up.
inline void growLabelsToFitText(QWidget& window) {
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->pixmap().isNull())
            growLabelToFitText(*label);
}

} // namespace forms
