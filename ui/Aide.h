#pragma once

#include "Form.h"

#include <memory>

namespace Ui {
class TFormAide;
}

class TFormAide : public platform::TForm {
    Q_OBJECT
public:
    explicit TFormAide(QWidget* parent = nullptr);
    ~TFormAide() override;

private:
    std::unique_ptr<Ui::TFormAide> ui;
};

extern TFormAide* FormAide;
