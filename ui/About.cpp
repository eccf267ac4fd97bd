// SPDX-License-Identifier: GPL-3.0-or-later
#include "About.h"

#include "Handler.h"
#include "LabelFit.h"
#include "Main.h"
#include "ui_About.h"
#include "VersionTexts.h"

#include <QPushButton>

TFormAbout* FormAbout = nullptr;

TFormAbout::TFormAbout(QWidget* parent)
    : platform::TForm(parent), ui(std::make_unique<Ui::TFormAbout>()) {
    ui->setupUi(this);
    ui->LblAbout2->setText(version::aboutLine());
    setBorderStyle(platform::BorderStyle::Dialog);
    platform::growLabelsToFitText(*this);
    platform::connectHandler(ui->BtnOK, &QPushButton::clicked, this, &TFormAbout::BtnOKClick);
}

TFormAbout::~TFormAbout() = default;

void TFormAbout::BtnOKClick() {
    Hide();
    FormPrincipal->Show();
}
