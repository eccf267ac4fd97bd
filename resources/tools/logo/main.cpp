// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the maker's logo as a 256-colour palette bitmap.
// usage: velandor_logo_tool [OUTPUT]   (from the source root: velandor_logo_tool
// resources/logo.bmp)
#include "LogoArt.h"
#include "LogoPalette.h"

#include <cstdio>
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QString>
#include <QtEndian>

namespace {

// Qt's bitmap writer leaves the bytes that pad each row to four bytes as they were in memory;
// they are set to zero so that the same drawing always gives the same file.
void clearRowPadding(QByteArray& bmp, const QImage& image) {
    const qsizetype pixels = qFromLittleEndian<quint32>(bmp.constData() + 10);
    const qsizetype stride = (image.width() + 3) / 4 * 4;
    for (qsizetype row = 0; row < image.height(); ++row) {
        const qsizetype start = pixels + row * stride;
        for (qsizetype i = start + image.width(); i < start + stride && i < bmp.size(); ++i)
            bmp[i] = '\0';
    }
}

} // namespace

int main(int argc, char** argv) {
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("logo.bmp");

    const QImage logo = drawLogo().convertToFormat(QImage::Format_Indexed8, logoPalette(),
                                                   Qt::ThresholdDither | Qt::AvoidDither);
    if (logo.colorCount() != 256) {
        std::fprintf(stderr, "the logo must keep a palette of 256 colours, not %d\n",
                     int(logo.colorCount()));
        return 1;
    }

    QByteArray bmp;
    QBuffer buffer(&bmp);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(logo)) {
        std::fprintf(stderr, "cannot encode the logo: %s\n", qPrintable(writer.errorString()));
        return 1;
    }
    clearRowPadding(bmp, logo);

    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write(bmp) != bmp.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(output),
                     qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
