// SPDX-License-Identifier: GPL-3.0-or-later
// The help and About windows as designed: frame, caption and size, every control's place and
// text, and the logo drawn centred (their behaviour: test_helpabout). Runs on the windows the
// program's start-up creates.
#include "StartedProgram.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

const QString HelpText[] = {
    QStringLiteral("Bienvenue dans ce programme. Il va vous permettre, comme son nom "
                   "l'indique, de configurer le gestionnaire graphique utilisé par les "
                   "applications Quorbel."),
    QStringLiteral("En effet, Quorbel et les applications créées avec ce logiciel utilisent un "
                   "gestionnaire graphique spécial, divisé en fonction de la plate-forme du "
                   "programme, du type de gestionnaire et des couleurs."),
    QStringLiteral("Il y a d'abord deux gestionnaires communs aux versions 16 et 32 bits du "
                   "logiciel, WinG et standard, puis un gestionnaire spécifique à chacune des "
                   "plate-formes : Quorbel (16 bits) et DirectDraw (32 bits)."),
    QStringLiteral("Vous devez choisir le gestionnaire à utiliser en fonction de la plate-forme "
                   "requise par Quorbel ou vos applications Quorbel (16-32 bits), le pilote que "
                   "vous voulez utiliser et le nombre de couleurs dont vous avez besoin."),
    QStringLiteral("Pour choisir un gestionnaire, sélectionnez-le et cliquez sur Configurer. "
                   "Vous pouvez également redéfinir dans quel répertoire et quel fichier vous "
                   "souhaitez enregistrer la configuration, si, par exemple, votre répertoire "
                   "Windows n'est pas le même que celui utilisé par défaut."),
    QStringLiteral("Attention : pour que Quorbel et ses applications fonctionnent correctement, "
                   "les données doivent être écrites dans un fichier \"Quorbel.ini\" qui doit "
                   "être placé dans votre répertoire Windows."),
    QStringLiteral("Pour plus d'informations sur ce programme et sur son fonctionnement, "
                   "consultez la documentation qui accompagne le logiciel."),
};

} // namespace

class TestHelpAboutDesign : public QObject {
    Q_OBJECT

private slots:
    void init();

    void windowDesign_data();
    void windowDesign();
    void controlDesign_data();
    void controlDesign();
    void logoIsDrawnCentred();
};

// Each case starts with the help and About windows hidden; a case that needs one shown shows it.
void TestHelpAboutDesign::init() {
    FormAide->Hide();
    FormAbout->Hide();
}

void TestHelpAboutDesign::windowDesign_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("clientSize");
    QTest::newRow("help") << "help"
                          << "Aide" << QSize(362, 398);
    QTest::newRow("About") << "About"
                           << "A propos de" << QSize(203, 348);
}

void TestHelpAboutDesign::windowDesign() {
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QSize, clientSize);
    forms::TForm* form = windowNamed(window);
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(form->size(), clientSize);
    QCOMPARE(form->minimumSize(), clientSize);
    QCOMPARE(form->maximumSize(), clientSize);
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // An ordinary window, not a dialog that the window manager would keep above the main one.
    QCOMPARE(form->windowType(), Qt::Window);
}

void TestHelpAboutDesign::controlDesign_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wraps");

    const struct {
        const char* name;
        QRect geometry;
    } helpLabels[] = {
        {"LblHelp1", {8, 8, 332, 39}},   {"LblHelp2", {8, 56, 338, 39}},
        {"LblHelp3", {8, 104, 337, 39}}, {"LblHelp4", {8, 152, 341, 39}},
        {"LblHelp5", {8, 200, 345, 52}}, {"Label1", {8, 264, 340, 39}},
        {"LblHelp6", {8, 312, 329, 26}},
    };
    for (std::size_t i = 0; i < std::size(helpLabels); ++i) {
        QTest::newRow(helpLabels[i].name)
            << "help" << helpLabels[i].name << helpLabels[i].geometry << HelpText[i] << true;
    }
    QTest::newRow("BtnFermer") << "help"
                               << "BtnFermer" << QRect(8, 352, 345, 33) << "&Fermer" << false;

    QTest::newRow("Logo") << "About"
                          << "Logo" << QRect(8, 8, 185, 225) << "" << false;
    QTest::newRow("LblAbout1") << "About"
                               << "LblAbout1" << QRect(8, 240, 191, 13) << "Velandor" << false;
    QTest::newRow("LblAbout2") << "About"
                               << "LblAbout2" << QRect(8, 264, 188, 13)
                               << "Version " VELANDOR_PRODUCT_VERSION
                                  " (Quorbel) pour Windows 32 bits"
                               << false;
    QTest::newRow("LblAbout3") << "About"
                               << "LblAbout3" << QRect(8, 288, 186, 13)
                               << "Réalisé par l'équipe Velandor" << false;
    QTest::newRow("BtnOK") << "About"
                           << "BtnOK" << QRect(8, 312, 185, 25) << "OK" << false;
}

void TestHelpAboutDesign::controlDesign() {
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(bool, wraps);
    forms::TForm* form = windowNamed(window);
    QWidget* widget = controlOf(form, name);
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(button->geometry(), geometry);
        QCOMPARE(button->text(), text);
        return;
    }
    auto* label = qobject_cast<QLabel*>(widget);
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->wordWrap(), wraps);
    QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // The design box, unless the text needs more room in this face: then the label grows the
    // way an auto-sized label does, and all of its text shows inside the window.
    const QFontMetrics metrics = label->fontMetrics();
    const QRect shown = label->geometry();
    const bool fitsDesign =
        text.isEmpty() || (wraps ? label->heightForWidth(geometry.width()) <= geometry.height()
                                 : metrics.horizontalAdvance(text) <= geometry.width());
    if (fitsDesign) {
        QCOMPARE(shown, geometry);
        return;
    }
    QVERIFY(form->rect().contains(shown));
    QCOMPARE(shown.top(), geometry.top());
    QVERIFY2(qAbs(shown.center().x() - geometry.center().x()) <= 1 || shown.left() == 0 ||
                 shown.right() == form->width() - 1,
             "the label no longer stands where it was designed");
    if (wraps) {
        QVERIFY(label->heightForWidth(shown.width()) <= shown.height());
    } else {
        QCOMPARE(shown.height(), geometry.height());
        // An advance includes the blank column after the last glyph.
        QVERIFY(metrics.horizontalAdvance(text) - 1 <= shown.width());
    }
}

void TestHelpAboutDesign::logoIsDrawnCentred() {
    const QImage logo(QStringLiteral(":/logo.bmp"));
    QCOMPARE(logo.size(), QSize(170, 215));
    QCOMPARE(logo.format(), QImage::Format_Indexed8);
    QCOMPARE(logo.colorCount(), 256);

    FormAbout->Show();
    QVERIFY(QTest::qWaitForWindowExposed(FormAbout));
    auto* picture = controlOf<QLabel>(FormAbout, "Logo");
    const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = logo.convertToFormat(QImage::Format_RGB32);
    const QPoint corner((185 - 170) / 2, (225 - 215) / 2);
    QCOMPARE(shown.copy(QRect(corner, logo.size())), expected);
}

VELANDOR_TEST_MAIN(TestHelpAboutDesign)

#include "test_helpabout_design.moc"
