// SPDX-License-Identifier: GPL-3.0-or-later
#include "Look.h"

#include <optional>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QScreen>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTranslator>

namespace forms {

namespace {

// The design's face, "MS Sans Serif": bitmap strikes only. Wine's Tahoma, from the same package,
// has outlines and close metrics.
const QString kDesignFaceFile = QStringLiteral("ms_sans_serif.ttf");
const QString kOutlineFaceFile = QStringLiteral("tahoma.ttf");

// Height -11 of the designs: 8 points at 96 pixels per inch, a text height of 13 pixels.
constexpr int kDesignPixelSize = 11;

// Text whose width sizes the outline face: the letters, figures and signs of the program's French
// texts, in about the proportions they have there.
const char* const kSizingSample =
    "Choisissez le gestionnaire graphique à utiliser avec vos applications Quorbel : "
    "Répertoire où créer le fichier, Nom du fichier à créer. Quorbel Version 16 bits, "
    "Windows Standard, Microsoft WinG, 32 768, 16 Millions, Défaut, Configurer, A propos.";

// The places to look for a face of fonts-wine ("ms_sans_serif.ttf"), in order. A build that
// carries the faces in its resources (the Windows program, which is one file: Windows has neither
// face as an outline font Qt can use) uses its own; elsewhere they come from fonts-wine, in the
// usual place, the data directories, or beside an installation of the program in another prefix.
QStringList faceCandidates(const QString& faceFile) {
    const QString carried = QStringLiteral(":/fonts/") + faceFile;
    if (QFile::exists(carried))
        return {carried};
    const QString relative = QStringLiteral("wine/fonts/") + faceFile;
    QStringList candidates{QStringLiteral("/usr/share/") + relative};
    candidates += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, relative);
    candidates += QDir(QCoreApplication::applicationDirPath())
                      .filePath(QStringLiteral("../share/") + relative);
    return candidates;
}

// The directory that holds Qt's own translations (qtbase_fr.qm): the program's resources where
// it carries them, as the Windows program does, else the system's Qt's.
QString qtTranslationsDirectory() {
    const QString carried = QStringLiteral(":/translations");
    if (QDir(carried).exists())
        return carried;
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// The family name of the loaded face, or an empty string when it is not installed.
QString loadFaceOnce(const QString& faceFile) {
    for (const QString& path : faceCandidates(faceFile)) {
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

QString loadFace(const QString& faceFile) {
    static QHash<QString, QString> loaded;
    if (!loaded.contains(faceFile))
        loaded.insert(faceFile, loadFaceOnce(faceFile));
    return loaded.value(faceFile);
}

QFont designFont() {
    const QString family = loadFace(kDesignFaceFile);
    QFont font(family.isEmpty() ? QStringLiteral("Sans Serif") : family);
    if (family.isEmpty())
        font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kDesignPixelSize);
    return font;
}

// The outline face in place of the design's at a scale other than 100 %, at the design's size and
// spaced so that a text runs as wide as in the design's face: the windows' captions keep the room
// the design gives them. Null when the outline face is not installed.
std::optional<QFont> scalableFont(const QFont& design) {
    const QString family = loadFace(kOutlineFaceFile);
    if (family.isEmpty())
        return std::nullopt;
    QFont font(family);
    font.setPixelSize(kDesignPixelSize);
    // Advances as designed, not rounded to whole pixels of the unscaled size: at a scale the glyphs
    // are placed on the finer grid of the screen.
    font.setHintingPreference(QFont::PreferNoHinting);
    const QString sample = QString::fromUtf8(kSizingSample);
    const qreal widthRatio = QFontMetricsF(design).horizontalAdvance(sample) /
                             QFontMetricsF(font).horizontalAdvance(sample);
    // Qt matches faces at whole pixel sizes: the glyphs keep the design's size and their advances
    // are brought to the design face's.
    font.setLetterSpacing(QFont::PercentageSpacing, 100.0 * widthRatio);
    return font;
}

} // namespace

QFont fontForScale(qreal devicePixelRatio) {
    const QFont design = designFont();
    // At 100 % the bitmap face is drawn exactly as designed. At any other scale Qt draws its glyphs
    // at their 100 % size and only spreads them by the scale; an outline face scales with it.
    if (qFuzzyCompare(devicePixelRatio, 1.0))
        return design;
    return scalableFont(design).value_or(design);
}

void applyLook() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    QApplication::setFont(fontForScale(screen != nullptr ? screen->devicePixelRatio() : 1.0));

    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")); style != nullptr)
        QApplication::setStyle(style);
    QApplication::setPalette(buttonFacePalette());

    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void loadQtFrenchTexts(QApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                         QStringLiteral("_"), qtTranslationsDirectory()))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace forms
