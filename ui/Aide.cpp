// SPDX-License-Identifier: GPL-3.0-or-later
#include "Aide.h"

#include "Handler.h"
#include "LabelFit.h"
#include "Main.h"
#include "ui_Aide.h"

#include <QPushButton>

TFormAide* FormAide = nullptr;

TFormAide::TFormAide(QWidget* parent)
    : platform::TForm(parent), ui(std::make_unique<Ui::TFormAide>()) {
    ui->setupUi(this);
    setBorderStyle(platform::BorderStyle::Dialog);
    platform::growLabelsToFitText(*this);
    platform::connectHandler(ui->BtnFermer, &QPushButton::clicked, this,
                             &TFormAide::BtnFermerClick);
}

TFormAide::~TFormAide() = default;

void TFormAide::BtnFermerClick() {
    Hide();
    FormPrincipal->Show();
}
