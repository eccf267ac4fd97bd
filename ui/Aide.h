// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Form.h"

#include <memory>

namespace Ui {
class TFormAide;
}

// The help window: what the program is for and how to use it, and a button back to the main
// window.
class TFormAide : public forms::TForm {
    Q_OBJECT
public:
    explicit TFormAide(QWidget* parent = nullptr);
    ~TFormAide() override;

    void BtnFermerClick();

private:
    std::unique_ptr<Ui::TFormAide> ui;
};

extern TFormAide* FormAide;
