// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Form.h"

#include <memory>

class QTimer;
class OptionState;

namespace Ui {
class TFormPrincipal;
}

// The main window: the choices of edition, driver and colours, the path of the settings file,
// and the buttons that configure, restore the defaults, open help and About, and quit.
class TFormPrincipal : public forms::TForm {
    Q_OBJECT
public:
    explicit TFormPrincipal(QWidget* parent = nullptr);
    ~TFormPrincipal() override;

    // Write the keys of one edition through the writer of the current Configurer press and show
    // what was configured, or the error box if a write fails.
    void WriteConfig16();
    void WriteConfig32();

private:
    void FormCreate();
    void Timer1Timer();
    void BtnDefautClick();
    void BtnConfClick();
    void BtnAideClick();
    void BtnAboutClick();
    void BtnQuitterClick();

    // The option state as the controls hold it, and the controls brought to another state
    // (only what differs is touched, so that a steady state repaints nothing).
    OptionState readOptions() const;
    void showOptions(const OptionState& before, const OptionState& after);

    std::unique_ptr<Ui::TFormPrincipal> ui; // the controls of the design
    QTimer* Timer1;
};

extern TFormPrincipal* FormPrincipal;

// The main window's size at 100 %, as designed (Main.ui).
inline constexpr int kMainDesignWidth = VELANDOR_MAIN_DESIGN_WIDTH;
inline constexpr int kMainDesignHeight = VELANDOR_MAIN_DESIGN_HEIGHT;
