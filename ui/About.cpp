// SPDX-License-Identifier: GPL-3.0-or-later
#include "About.h"

#include "Handler.h"
#include "LabelFit.h"
#include "Main.h"
#include "Picture.h"
#include "ui_About.h"
#include "VersionTexts.h"

#include <QPushButton>

TFormAbout* FormAbout = nullptr;

TFormAbout::TFormAbout(QWidget* parent)
    : forms::TForm(parent), ui(std::make_unique<Ui::TFormAbout>()) {
    ui->setupUi(this);
    // Set here, not in the design file: Designer's pictures are read with their format guessed.
    ui->Logo->setPixmap(forms::resourcePicture(QStringLiteral(":/logo.bmp"), "bmp"));
    ui->LblAbout2->setText(version::aboutLine());
    setBorderStyle(forms::BorderStyle::Dialog);
    forms::growLabelsToFitText(*this);
    forms::connectHandler(ui->BtnOK, &QPushButton::clicked, this, &TFormAbout::BtnOKClick);
}

TFormAbout::~TFormAbout() = default;

void TFormAbout::BtnOKClick() {
    Hide();
    FormPrincipal->Show();
}
