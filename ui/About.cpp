#include "About.h"

#include "ui_About.h"

TFormAbout* FormAbout = nullptr;

TFormAbout::TFormAbout(QWidget* parent)
    : platform::TForm(parent), ui(std::make_unique<Ui::TFormAbout>()) {
    ui->setupUi(this);
    setBorderStyle(platform::BorderStyle::Dialog);
}

TFormAbout::~TFormAbout() = default;
