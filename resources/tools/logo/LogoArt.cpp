// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogoArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

namespace {

constexpr double CentreX = LogoWidth / 2.0;

void drawBackground(QPainter& p) {
    QLinearGradient sky(0, 0, 0, LogoHeight);
    sky.setColorAt(0.0, QColor(0x0b1638u));
    sky.setColorAt(1.0, QColor(0x2a8fa3u));
    p.fillRect(QRectF(0, 0, LogoWidth, LogoHeight), sky);

    QRadialGradient halo(QPointF(CentreX, 98), 78);
    halo.setColorAt(0.0, QColor(0xbf, 0xe9, 0xef, 150));
    halo.setColorAt(1.0, QColor(0xbf, 0xe9, 0xef, 0));
    p.fillRect(QRectF(0, 0, LogoWidth, LogoHeight), halo);

    p.setPen(QPen(QColor(0x0b1638u), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, LogoWidth - 1, LogoHeight - 1));
}

void drawGem(QPainter& p) {
    const QPointF tableLeft(CentreX - 25, 40), tableRight(CentreX + 25, 40);
    const QPointF girdleLeft(CentreX - 57, 72), girdleRight(CentreX + 57, 72);
    const QPointF innerLeft(CentreX - 13, 72), innerRight(CentreX + 13, 72);
    const QPointF culet(CentreX, 165);

    struct Facet {
        QPolygonF shape;
        QColor colour;
    };
    const Facet facets[] = {
        {{{girdleLeft, tableLeft, innerLeft}}, QColor(0xf7d56au)},
        {{{tableLeft, tableRight, innerRight, innerLeft}}, QColor(0xfff0a8u)},
        {{{tableRight, girdleRight, innerRight}}, QColor(0xd99a1eu)},
        {{{girdleLeft, innerLeft, culet}}, QColor(0xe3ac2cu)},
        {{{innerLeft, innerRight, culet}}, QColor(0xc98a16u)},
        {{{innerRight, girdleRight, culet}}, QColor(0x8a5a0cu)},
    };
    p.setPen(QPen(QColor(0xfff4c2u), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const Facet& facet : facets) {
        p.setBrush(facet.colour);
        p.drawPolygon(facet.shape);
    }

    const QPolygonF outline{{girdleLeft, tableLeft, tableRight, girdleRight, culet}};
    p.setPen(QPen(QColor(0x3d2604u), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(outline);
}

// A four-pointed glint on the gem's upper right corner.
void drawSparkle(QPainter& p, QPointF centre, double radius) {
    QPainterPath star;
    const double waist = radius / 5;
    star.moveTo(centre.x(), centre.y() - radius);
    star.lineTo(centre.x() + waist, centre.y() - waist);
    star.lineTo(centre.x() + radius, centre.y());
    star.lineTo(centre.x() + waist, centre.y() + waist);
    star.lineTo(centre.x(), centre.y() + radius);
    star.lineTo(centre.x() - waist, centre.y() + waist);
    star.lineTo(centre.x() - radius, centre.y());
    star.lineTo(centre.x() - waist, centre.y() - waist);
    star.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(star);
}

// Three tiles for the colours a graphics manager deals in.
void drawColourTiles(QPainter& p) {
    const QColor tiles[] = {QColor(0xe84a3cu), QColor(0x4cc35au), QColor(0x4a8ff0u)};
    constexpr double Size = 18, Gap = 12, Top = 182;
    double left = CentreX - (3 * Size + 2 * Gap) / 2;
    p.setPen(QPen(QColor(0xbfe9efu), 1));
    for (const QColor& colour : tiles) {
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(left + 0.5, Top + 0.5, Size - 1, Size - 1), 3, 3);
        left += Size + Gap;
    }
}

} // namespace

QImage drawLogo() {
    QImage image(LogoWidth, LogoHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawBackground(p);
    drawGem(p);
    drawSparkle(p, QPointF(CentreX + 40, 38), 13);
    drawSparkle(p, QPointF(CentreX - 44, 118), 6);
    drawColourTiles(p);
    p.end();
    return image;
}
