// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the main window's banner and the program icon:
//   banner.bmp    415 x 75, 8-bit palette bitmap, 256 colours
//   velandor.png  48 x 48, 8-bit palette PNG, 256 colours (the icon on Linux)
//   velandor.ico  the same icon for the Windows build
// The lettering uses DejaVu Serif and DejaVu Sans from fonts-dejavu-core. The banner shows the
// project's version: after changing it in CMakeLists.txt, run the tool again and commit its
// pictures (test_pictures fails until then).
// usage: velandor_banner_tool OUTPUT_DIR   (from the source root: velandor_banner_tool resources)
#include "Art.h"
#include "IcoFile.h"
#include "Palette.h"

#include <cstdio>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>

namespace {

const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};

bool save(const QImage& picture, const QString& path, const char* format) {
    QImageWriter writer(path, format);
    if (writer.write(picture))
        return true;
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                 qPrintable(writer.errorString()));
    return false;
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
    for (const char* file : kFontFiles) {
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0) {
            std::fprintf(stderr, "cannot load %s (package fonts-dejavu-core)\n", file);
            return 1;
        }
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));

    const QImage banner = toPalette(drawBanner(), bannerPalette());
    const QImage icon = toPalette(drawIcon(48), iconPalette());
    if (banner.colorCount() != 256 || icon.colorCount() != 256) {
        std::fprintf(stderr, "both pictures must keep a palette of 256 colours\n");
        return 1;
    }
    const bool written = save(banner, output.filePath(QStringLiteral("banner.bmp")), "bmp") &&
                         save(icon, output.filePath(QStringLiteral("velandor.png")), "png") &&
                         writeIco(icon, output.filePath(QStringLiteral("velandor.ico")));
    if (!written)
        std::fprintf(stderr, "could not write the pictures into %s\n", argv[1]);
    return written ? 0 : 1;
}
