// SPDX-License-Identifier: GPL-3.0-or-later
#include "IcoFile.h"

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

} // namespace

bool writeIco(const QImage& indexed, const QString& path) {
    if (indexed.format() != QImage::Format_Indexed8 || indexed.colorCount() != 256 ||
        indexed.width() > 256 || indexed.height() > 256)
        return false;
    const int width = indexed.width();
    const int height = indexed.height();
    const int pixelRow = (width + 3) / 4 * 4;    // 8 bits a pixel, rows padded to 4 bytes
    const int maskRow = ((width + 31) / 32) * 4; // 1 bit a pixel, same padding
    const int imageBytes = 40 + 256 * 4 + pixelRow * height + maskRow * height;

    QByteArray file;
    // ICONDIR, then one ICONDIRENTRY.
    put16(file, 0);
    put16(file, 1);
    put16(file, 1);
    file.append(char(width == 256 ? 0 : width));
    file.append(char(height == 256 ? 0 : height));
    file.append(char(0)); // 256 colours
    file.append(char(0));
    put16(file, 1); // planes
    put16(file, 8); // bits per pixel
    put32(file, imageBytes);
    put32(file, 6 + 16);

    // BITMAPINFOHEADER: the height counts the colour rows and the mask rows.
    put32(file, 40);
    put32(file, width);
    put32(file, height * 2);
    put16(file, 1);
    put16(file, 8);
    put32(file, 0); // BI_RGB
    put32(file, (pixelRow + maskRow) * height);
    put32(file, 0);
    put32(file, 0);
    put32(file, 256);
    put32(file, 0);

    for (const QRgb colour : indexed.colorTable()) {
        file.append(char(qBlue(colour)));
        file.append(char(qGreen(colour)));
        file.append(char(qRed(colour)));
        file.append(char(0));
    }
    // Rows go bottom-up, colour rows first, then the mask (1 = transparent).
    for (int y = height - 1; y >= 0; --y) {
        const uchar* row = indexed.constScanLine(y);
        file.append(reinterpret_cast<const char*>(row), width);
        file.append(QByteArray(pixelRow - width, '\0'));
    }
    for (int y = height - 1; y >= 0; --y) {
        QByteArray mask(maskRow, '\0');
        for (int x = 0; x < width; ++x)
            if (qAlpha(indexed.pixel(x, y)) < 128)
                mask[x / 8] = char(mask[x / 8] | (0x80 >> (x % 8)));
        file.append(mask);
    }

    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size() && out.flush();
}
