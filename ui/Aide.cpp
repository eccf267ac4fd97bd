#include "Aide.h"

#include "ui_Aide.h"

TFormAide* FormAide = nullptr;

TFormAide::TFormAide(QWidget* parent)
    : platform::TForm(parent), ui(std::make_unique<Ui::TFormAide>()) {
    ui->setupUi(this);
    setBorderStyle(platform::BorderStyle::Dialog);
}

TFormAide::~TFormAide() = default;
