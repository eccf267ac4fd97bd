// SPDX-License-Identifier: GPL-3.0-or-later
#include "IcoFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>

namespace {

void put16(QByteArray& out, int value) {
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

void put32(QByteArray& out, qint64 value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xff));
}

int bitsPerPixel(const QImage& image) {
    return image.format() == QImage::Format_Indexed8 ? 8 : 32;
}

// The transparency mask that follows the colour rows: 1 bit a pixel (1 = transparent), rows
// bottom-up and padded to 4 bytes.
QByteArray transparencyMask(const QImage& image) {
    const int maskRow = ((image.width() + 31) / 32) * 4;
    QByteArray mask;
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(maskRow, '\0');
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) < 128)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        mask.append(row);
    }
    return mask;
}

// A bitmap as an icon holds it: header (whose height counts the colour rows and the mask rows),
// colour table if any, colour rows bottom-up, then the mask.
QByteArray iconBitmap(const QImage& image) {
    const int width = image.width();
    const int height = image.height();
    const int bits = bitsPerPixel(image);
    const int pixelRow = (width * bits / 8 + 3) / 4 * 4;
    const QByteArray mask = transparencyMask(image);

    QByteArray out;
    put32(out, 40);
    put32(out, width);
    put32(out, height * 2);
    put16(out, 1);
    put16(out, bits);
    put32(out, 0); // BI_RGB
    put32(out, pixelRow * height + mask.size());
    put32(out, 0);
    put32(out, 0);
    put32(out, bits == 8 ? 256 : 0);
    put32(out, 0);

    if (bits == 8) {
        for (const QRgb colour : image.colorTable()) {
            out.append(char(qBlue(colour)));
            out.append(char(qGreen(colour)));
            out.append(char(qRed(colour)));
            out.append(char(0));
        }
        for (int y = height - 1; y >= 0; --y) {
            out.append(reinterpret_cast<const char*>(image.constScanLine(y)), width);
            out.append(QByteArray(pixelRow - width, '\0'));
        }
    } else {
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = height - 1; y >= 0; --y) {
            const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                out.append(char(qBlue(row[x])));
                out.append(char(qGreen(row[x])));
                out.append(char(qRed(row[x])));
                out.append(char(qAlpha(row[x])));
            }
        }
    }
    out.append(mask);
    return out;
}

QByteArray pngOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "png") ? png : QByteArray();
}

bool acceptable(const QImage& image) {
    const bool palette = image.format() == QImage::Format_Indexed8 && image.colorCount() == 256;
    const bool trueColour = image.format() == QImage::Format_ARGB32;
    return (palette || trueColour) && image.width() == image.height() && image.width() >= 1 &&
           image.width() <= 256;
}

} // namespace

bool writeIco(const QList<QImage>& images, const QString& path) {
    QList<QByteArray> entries;
    for (const QImage& image : images) {
        if (!acceptable(image))
            return false;
        const bool compressed = image.width() == 256 && bitsPerPixel(image) == 32;
        entries.append(compressed ? pngOf(image) : iconBitmap(image));
        if (entries.last().isEmpty())
            return false;
    }

    QByteArray file;
    // ICONDIR, then one ICONDIRENTRY an image, then the images.
    put16(file, 0);
    put16(file, 1);
    put16(file, int(images.size()));
    qint64 offset = 6 + 16 * images.size();
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int size = images[i].width();
        file.append(char(size == 256 ? 0 : size));
        file.append(char(size == 256 ? 0 : size));
        file.append(char(0)); // 256 colours or more
        file.append(char(0));
        put16(file, 1); // planes
        put16(file, bitsPerPixel(images[i]));
        put32(file, entries[i].size());
        put32(file, offset);
        offset += entries[i].size();
    }
    for (const QByteArray& entry : entries)
        file.append(entry);

    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size() && out.flush();
}
