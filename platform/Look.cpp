// SPDX-License-Identifier: GPL-3.0-or-later
#include "Look.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTranslator>

namespace platform {

namespace {

const QString kFaceFile = QStringLiteral("wine/fonts/ms_sans_serif.ttf");

// Where fonts-wine puts the face: the usual place, the data directories, and beside an
// installation of the program in another prefix.
QStringList faceCandidates() {
    QStringList candidates{QStringLiteral("/usr/share/") + kFaceFile};
    candidates += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, kFaceFile);
    candidates += QDir(QCoreApplication::applicationDirPath())
                      .filePath(QStringLiteral("../share/") + kFaceFile);
    return candidates;
}

// The family name of the loaded face, or an empty string when it is not installed.
QString loadMsSansSerif() {
    for (const QString& path : faceCandidates()) {
        if (!QFile::exists(path))
            continue;
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0)
            continue;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            return families.front();
    }
    return {};
}

// The classic Windows colours: button face, 3D shades, window and selection.
QPalette buttonFacePalette() {
    const QColor face(212, 208, 200);
    const QColor grayText(128, 128, 128);
    QPalette palette(face);
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::Button, face);
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, face);
    palette.setColor(QPalette::Mid, QColor(160, 160, 160));
    palette.setColor(QPalette::Dark, QColor(128, 128, 128));
    palette.setColor(QPalette::Shadow, QColor(64, 64, 64));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, face);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(10, 36, 106));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, grayText);
    palette.setColor(QPalette::Disabled, QPalette::Base, face);
    return palette;
}

void loadQtFrenchTexts(QApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void applyLook(QApplication& application) {
    QString family = loadMsSansSerif();
    QFont font(family.isEmpty() ? QStringLiteral("Sans Serif") : family);
    if (family.isEmpty())
        font.setStyleHint(QFont::SansSerif);
    // Height -11 of the designs: 8 points at 96 pixels per inch, a text height of 13 pixels.
    font.setPixelSize(11);
    QApplication::setFont(font);

    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")); style != nullptr)
        QApplication::setStyle(style);
    QApplication::setPalette(buttonFacePalette());

    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    loadQtFrenchTexts(application);
}

} // namespace platform
