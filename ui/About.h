#pragma once

#include "Form.h"

#include <memory>

namespace Ui {
class TFormAbout;
}

class TFormAbout : public platform::TForm {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent = nullptr);
    ~TFormAbout() override;

private:
    std::unique_ptr<Ui::TFormAbout> ui;
};

extern TFormAbout* FormAbout;
