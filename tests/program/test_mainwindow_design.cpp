// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as designed: every control's kind, place, caption and hint, the window's
// caption and size, and the application title.
#include "StartedProgram.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

struct Design {
    const char* name;
    const char* kind;
    const char* parent;
    QRect geometry;
    const char* caption; // text of a button, radio button, label or text field
    const char* hint;
};

// clang-format off
const Design kDesign[] = {
    {"ImageLogo", "QLabel", "", {8, 8, 415, 75}, "", ""},
    {"Bevel1", "QFrame", "", {8, 8, 415, 75}, "", ""},
    {"LblChoose", "QLabel", "", {8, 96, 419, 13},
     "Choisissez le gestionnaire graphique à utiliser avec vos applications Quorbel :", ""},
    {"PanelVers", "QWidget", "", {8, 128, 137, 65}, "", ""},
    {"RBtn16bit", "QRadioButton", "PanelVers", {8, 0, 129, 17}, "Quorbel Version &16 bits", ""},
    {"RBtn32bit", "QRadioButton", "PanelVers", {8, 24, 129, 17}, "Quorbel Version &32 bits", ""},
    {"PanelDrv", "QWidget", "", {168, 128, 121, 65}, "", ""},
    {"RBDrv1", "QRadioButton", "PanelDrv", {8, 0, 113, 17}, "&Quorbel", ""},
    {"RBDrv2", "QRadioButton", "PanelDrv", {8, 24, 113, 17}, "&Windows Standard", ""},
    {"RBDrv3", "QRadioButton", "PanelDrv", {8, 48, 113, 17}, "&Microsoft WinG", ""},
    {"RBColor", "QWidget", "", {320, 128, 81, 65}, "", ""},
    {"RBC256", "QRadioButton", "RBColor", {8, 0, 57, 17}, "2&56", ""},
    {"RBC32K", "QRadioButton", "RBColor", {8, 24, 57, 17}, "32 &768", ""},
    {"RBC16M", "QRadioButton", "RBColor", {8, 48, 113, 17}, "1&6 Millions", ""},
    {"LblDir", "QLabel", "", {10, 216, 139, 13}, "Répertoire où créer le fichier :", ""},
    {"LblFile", "QLabel", "", {176, 216, 110, 13}, "Nom du fichier à créer :", ""},
    {"EditOptions1", "QLineEdit", "", {8, 240, 145, 21}, "C:\\Windows",
     "Emplacement dans lequel créer le fichier. Ce doit être normalement votre répertoire "
     "Windows."},
    {"EditOptions2", "QLineEdit", "", {176, 240, 113, 21}, "Quorbel.ini",
     "Nom à donner au fichier de configuration. Il doit normalement s'appeler Quorbel.ini."},
    {"BtnDefaut", "QPushButton", "", {312, 232, 97, 25}, "&Défaut",
     "Ce bouton permet de restaurer les options par défaut."},
    {"BtnConf", "QPushButton", "", {8, 272, 409, 33}, "&Configurer",
     "Cliquez ici pour configurer le gestionnaire avec les options sélectionnées."},
    {"BtnAide", "QPushButton", "", {8, 312, 409, 33}, "&Aide", "Affiche l'aide sur ce programme."},
    {"BtnAbout", "QPushButton", "", {8, 351, 409, 34}, "A &propos",
     "Affiche des informations sur le programme : nom, auteur et numéro de version."},
    {"BtnQuitter", "QPushButton", "", {8, 392, 409, 33}, "&Quitter",
     "Ferme la fenêtre du programme."},
};
// clang-format on

QString textOf(const QWidget* control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* field = qobject_cast<const QLineEdit*>(control))
        return field->text();
    return {};
}

} // namespace

class TestMainWindowDesign : public QObject {
    Q_OBJECT

    // A window fresh from its design: its timer has not ticked yet.
    std::unique_ptr<TFormPrincipal> freshWindow() { return std::make_unique<TFormPrincipal>(); }

private slots:
    void control_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kDesign)); ++i)
            QTest::newRow(kDesign[i].name) << i;
    }
    void control() {
        QFETCH(int, index);
        const Design& design = kDesign[index];
        const auto window = freshWindow();
        auto* control = controlOf(window.get(), QString::fromLatin1(design.name));

        QCOMPARE(control->metaObject()->className(), design.kind);
        const QString parent = QString::fromUtf8(design.parent);
        QCOMPARE(control->parentWidget(),
                 parent.isEmpty() ? window.get() : controlOf(window.get(), parent));
        QCOMPARE(control->geometry(), design.geometry);
        QCOMPARE(textOf(control), QString::fromUtf8(design.caption));
        QCOMPARE(control->toolTip(), QString::fromUtf8(design.hint));
        if (const auto* label = qobject_cast<QLabel*>(control); label && label->pixmap().isNull())
            QVERIFY(label->alignment() & Qt::AlignHCenter);
        if (const auto* button = qobject_cast<QPushButton*>(control))
            QVERIFY(!button->isDefault() && !button->autoDefault());
    }

    // Only the controls of the design, so that none carries a hint the table does not give.
    void noOtherControls() {
        const auto window = freshWindow();
        QStringList names;
        for (const QWidget* child : window->findChildren<QWidget*>())
            if (!child->objectName().startsWith(QLatin1String("qt_")))
                names << child->objectName();
        names.sort();
        QStringList expected;
        for (const Design& design : kDesign)
            expected << QString::fromLatin1(design.name);
        // The arrow inside the directory field's right end that opens its list of Wine
        // prefixes: part of the field, without a hint of its own.
        expected << QStringLiteral("EditOptions1Arrow");
        expected.sort();
        QCOMPARE(names, expected);
        const auto* arrow = controlOf(window.get(), "EditOptions1Arrow");
        QCOMPARE(arrow->parentWidget(), controlOf(window.get(), "EditOptions1"));
        QCOMPARE(arrow->toolTip(), QString());
    }

    void banner() {
        const auto window = freshWindow();
        const QPixmap banner = controlOf<QLabel>(window.get(), "ImageLogo")->pixmap();
        QCOMPARE(banner.size(), QSize(415, 75));
        const auto* bevel = controlOf<QFrame>(window.get(), "Bevel1");
        QCOMPARE(bevel->frameShadow(), QFrame::Sunken);
        // Drawn over the picture.
        QVERIFY(window->children().indexOf(bevel) >
                window->children().indexOf(controlOf(window.get(), "ImageLogo")));
    }

    void fieldsAreNamedByTheirLabels_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::newRow("directory") << "EditOptions1"
                                   << "Répertoire où créer le fichier";
        QTest::newRow("file name") << "EditOptions2"
                                   << "Nom du fichier à créer";
    }
    void fieldsAreNamedByTheirLabels() {
        QFETCH(QString, field);
        QFETCH(QString, name);
        const auto window = freshWindow();
        QCOMPARE(controlOf(window.get(), field)->accessibleName(), name);
    }

    void windowAndTitle() {
        const auto window = freshWindow();
        // The version is the project's (CMake's), whatever the design file says.
        const QString version = QStringLiteral(VELANDOR_PRODUCT_VERSION);
        QCOMPARE(window->windowTitle(), "Velandor - Version " + version + " (Quorbel)");
        QCOMPARE(window->size(), QSize(430, 437));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QCOMPARE(forms::Application->title(), "Velandor - Version " + version);
        QCOMPARE(forms::Application->mainForm(), static_cast<QWidget*>(FormPrincipal));
    }
};

VELANDOR_TEST_MAIN(TestMainWindowDesign)
#include "test_mainwindow_design.moc"
