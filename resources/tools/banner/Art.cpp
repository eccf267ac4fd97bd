// SPDX-License-Identifier: GPL-3.0-or-later
#include "Art.h"

#include "VersionTexts.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRawFont>

namespace {

// The lettering is filled from the faces' outlines, placed by their design advances, without
// hinting: the banner then depends on the font files alone, not on how a Qt or FreeType version
// hints and positions glyphs, and every build machine draws the same bytes.
QPainterPath lettering(const char* fontFile, qreal pixelSize, const QString& text,
                       const QRectF& box) {
    const QRawFont font(QString::fromLatin1(fontFile), pixelSize, QFont::PreferNoHinting);
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances =
        font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    // Left-aligned, centred vertically on the face's ascent and descent.
    QPointF pen(box.left(), box.top() + (box.height() + font.ascent() - font.descent()) / 2);
    QPainterPath path;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        path.addPath(font.pathForGlyph(glyphs[i]).translated(pen));
        pen += advances[i];
    }
    return path;
}

void drawLetteringWithShadow(QPainter& painter, const QPainterPath& text, const QColor& colour) {
    painter.setPen(Qt::NoPen);
    painter.fillPath(text.translated(2, 2), QColor(0, 0, 0, 150));
    painter.fillPath(text, colour);
}

} // namespace

QImage drawBanner() {
    QImage banner(415, 75, QImage::Format_RGB32);
    QPainter painter(&banner);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, 415, 75);
    sky.setColorAt(0.0, QColor(0x06, 0x16, 0x48));
    sky.setColorAt(0.55, QColor(0x12, 0x3f, 0x98));
    sky.setColorAt(1.0, QColor(0x1d, 0x5c, 0xc4));
    painter.fillRect(banner.rect(), sky);

    // A few faint rays behind the title.
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        QPainterPath ray;
        ray.moveTo(40, 80);
        ray.lineTo(120 + i * 55, -5);
        ray.lineTo(142 + i * 55, -5);
        ray.closeSubpath();
        painter.fillPath(ray, QColor(0x3a, 0x86, 0xff, 26));
    }

    const QImage icon = drawIcon(56);
    painter.drawImage(QPoint(12, 10), icon);

    drawLetteringWithShadow(
        painter, lettering(kTitleFaceFile, 38, QStringLiteral("Velandor"), QRectF(80, 2, 330, 50)),
        Qt::white);
    drawLetteringWithShadow(
        painter, lettering(kLineFaceFile, 12, version::aboutLine(), QRectF(82, 50, 325, 20)),
        QColor(0xff, 0xd9, 0x66));
    painter.end();
    return banner;
}

QImage drawIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.scale(size / 48.0, size / 48.0);
    paintIcon(painter, size);
    painter.end();
    return icon;
}

void paintIcon(QPainter& painter, int pixels) {
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient tile(0, 0, 48, 48);
    tile.setColorAt(0.0, QColor(0x3a, 0x86, 0xff));
    tile.setColorAt(1.0, QColor(0x06, 0x16, 0x48));
    painter.setPen(QPen(QColor(0x04, 0x10, 0x33), 1.5));
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(2, 2, 44, 44), 8, 8);

    // The V of Velandor.
    QPainterPath v;
    v.moveTo(9, 9);
    v.lineTo(17, 9);
    v.lineTo(24, 30);
    v.lineTo(31, 9);
    v.lineTo(39, 9);
    v.lineTo(28, 38);
    v.lineTo(20, 38);
    v.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.fillPath(v.translated(1.2, 1.2), QColor(0, 0, 0, 120));
    painter.fillPath(v, Qt::white);

    // Three chips for the colour depths the program sets. Below 32 px their outline would be
    // less than a pixel and blur them into each other: plain chips instead, and at 16 px
    // widened onto whole pixels (3 units a pixel) so that each keeps its colour.
    const QColor chips[] = {QColor(0xff, 0x5a, 0x48), QColor(0x5a, 0xd8, 0x6a),
                            QColor(0xff, 0xd9, 0x66)};
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(chips[i]);
        if (pixels >= 32) {
            painter.setPen(QPen(QColor(0x04, 0x10, 0x33), 1));
            painter.drawRect(QRectF(8 + i * 12, 40, 8, 4));
        } else {
            painter.setPen(Qt::NoPen);
            painter.drawRect(pixels > 16 ? QRectF(8 + i * 12, 40, 8, 4)
                                         : QRectF(6 + i * 12, 39, 9, 6));
        }
    }
}
