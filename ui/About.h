// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Form.h"

#include <memory>

namespace Ui {
class TFormAbout;
}

// The About window: the maker's logo, the program's name, version and author, and a button
// back to the main window.
class TFormAbout : public forms::TForm {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent = nullptr);
    ~TFormAbout() override;

    void BtnOKClick();

private:
    std::unique_ptr<Ui::TFormAbout> ui;
};

extern TFormAbout* FormAbout;
