// SPDX-License-Identifier: GPL-3.0-or-later
#include "Aide.h"

#include "Handler.h"
#include "LabelFit.h"
#include "Main.h"
#include "ui_Aide.h"

#include <QPushButton>

TFormAide* FormAide = nullptr;

TFormAide::TFormAide(QWidget* parent)
    : forms::TForm(parent), ui(std::make_unique<Ui::TFormAide>()) {
    ui->setupUi(this);
    setBorderStyle(forms::BorderStyle::Dialog);
    forms::growLabelsToFitText(*this);
    forms::connectHandler(ui->BtnFermer, &QPushButton::clicked, this, &TFormAide::BtnFermerClick);
}

TFormAide::~TFormAide() = default;

void TFormAide::BtnFermerClick() {
    Hide();
    FormPrincipal->Show();
}
