// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the main window's banner and the program icon:
//   banner.bmp                   415 x 75, 8-bit palette bitmap, 256 colours
//   icons/velandor-SIZE.png      the icon at 16, 24, 32, 48, 64, 128 and 256 px: up to 48 px
//                                8-bit palette PNGs of 256 colours, as the icon always was;
//                                larger, true colour with soft edges
//   icons/velandor.svg           the same drawing, scalable
//   velandor.ico                 every size, for the Windows build
// The lettering uses DejaVu Serif and DejaVu Sans from fonts-dejavu-core. The banner shows the
// project's version: after changing it in CMakeLists.txt, run the tool again and commit its
// pictures (test_pictures fails until then).
// usage: velandor_banner_tool OUTPUT_DIR   (from the source root: velandor_banner_tool resources)
#include "Art.h"
#include "IcoFile.h"
#include "Palette.h"

#include <cstdio>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QRawFont>
#include <QSvgGenerator>

namespace {

// From CMakeLists.txt, which also builds them into the program and installs them.
constexpr int kIconSizes[] = {VELANDOR_ICON_SIZES};
// Up to this size the icon keeps its 256-colour look.
constexpr int kLargestPaletteIcon = 48;

bool save(const QImage& picture, const QString& path, const char* format) {
    QImageWriter writer(path, format);
    if (writer.write(picture))
        return true;
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                 qPrintable(writer.errorString()));
    return false;
}

// The icon's drawing recorded as SVG, on its 48-unit grid.
bool saveSvg(const QString& path) {
    QByteArray svg;
    QBuffer buffer(&svg);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(48, 48));
    generator.setViewBox(QRect(0, 0, 48, 48));
    generator.setTitle(QStringLiteral("Velandor"));
    QPainter painter(&generator);
    paintIcon(painter, 48);
    painter.end();
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(svg) == svg.size() && out.flush();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    for (const char* file : {kTitleFaceFile, kLineFaceFile}) {
        if (!QRawFont(QString::fromLatin1(file), 12).isValid()) {
            std::fprintf(stderr, "cannot load %s (package fonts-dejavu-core)\n", file);
            return 1;
        }
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    if (!output.mkpath(QStringLiteral("icons"))) {
        std::fprintf(stderr, "cannot make %s/icons\n", argv[1]);
        return 1;
    }

    const QImage banner = toPalette(drawBanner(), bannerPalette());
    bool written = banner.colorCount() == 256 &&
                   save(banner, output.filePath(QStringLiteral("banner.bmp")), "bmp");
    QList<QImage> icons;
    for (const int size : kIconSizes) {
        const QImage icon =
            size <= kLargestPaletteIcon ? toPalette(drawIcon(size), iconPalette()) : drawIcon(size);
        icons.append(icon);
        written =
            written &&
            save(icon, output.filePath(QStringLiteral("icons/velandor-%1.png").arg(size)), "png");
    }
    written = written && saveSvg(output.filePath(QStringLiteral("icons/velandor.svg"))) &&
              writeIco(icons, output.filePath(QStringLiteral("velandor.ico")));
    if (!written)
        std::fprintf(stderr, "could not write the pictures into %s\n", argv[1]);
    return written ? 0 : 1;
}
