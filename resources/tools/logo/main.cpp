// Writes the maker's logo as a 256-colour palette bitmap.
// usage: velandor_logo_tool [OUTPUT]   (from the source root: velandor_logo_tool
// resources/logo.bmp)
#include "LogoArt.h"
#include "LogoPalette.h"

#include <cstdio>
#include <QImage>
#include <QImageWriter>
#include <QString>

int main(int argc, char** argv) {
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("logo.bmp");

    const QList<QRgb> palette = logoPalette();
    const QImage logo = drawLogo().convertToFormat(QImage::Format_Indexed8, palette,
                                                   Qt::ThresholdDither | Qt::AvoidDither);
    if (logo.colorCount() != 256) {
        std::fprintf(stderr, "the logo must keep a palette of 256 colours, not %d\n",
                     int(logo.colorCount()));
        return 1;
    }

    QImageWriter writer(output, "bmp");
    if (!writer.write(logo)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(output),
                     qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
