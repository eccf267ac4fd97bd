// SPDX-License-Identifier: GPL-3.0-or-later
#include "Main.h"

#include "About.h"
#include "Aide.h"
#include "Application.h"
#include "Configure.h"
#include "Handler.h"
#include "IniFile.h"
#include "LabelFit.h"
#include "MessageDialog.h"
#include "OptionState.h"
#include "Picture.h"
#include "ScreenResolution.h"
#include "ui_Main.h"
#include "VersionTexts.h"
#include "WakeOnChange.h"
#include "WindowsDirectories.h"

#include <array>
#include <QTimer>

TFormPrincipal* FormPrincipal = nullptr;

namespace {

// The writer of the last Configurer press; each press opens its own.
std::unique_ptr<TIniFile> IniWriter;

constexpr int kLargeFontsDpi = 120;

// The design asks for 1 ms; its own platform never ticked a window timer under 10 ms
// (USER_TIMER_MINIMUM), which is what a person saw.
constexpr int kTimerIntervalMs = 10;

const char* const kLargeFontsWarning =
    "Vous utilisez actuellement le mode Grandes Polices de Windows. Le logiciel est optimisé pour "
    "fonctionner en Petites Polices et apparaîtra fortement disproportionné si vous le lancez "
    "avec le mode Grandes Polices. Voulez-vous continuer malgré tout ?";

// The radio button that holds each choice, in the order of `Choice`.
std::array<QRadioButton*, kChoiceCount> choiceButtons(const Ui::TFormPrincipal& ui) {
    return {ui.RBtn16bit, ui.RBtn32bit, ui.RBDrv1, ui.RBDrv2,
            ui.RBDrv3,    ui.RBC256,    ui.RBC32K, ui.RBC16M};
}

void runPlan(const configure::Plan& plan) {
    using forms::MessageButtons;
    using forms::MessageKind;
    configure::run(plan, {
                             .write =
                                 [](const configure::ProfileWrite& write) {
                                     IniWriter->WriteString(write.section, write.key, write.value);
                                 },
                             .inform =
                                 [](const std::string& text) {
                                     forms::MessageDlg(QString::fromStdString(text),
                                                       MessageKind::Information, MessageButtons::Ok,
                                                       0);
                                 },
                             .fail =
                                 [](const std::string& text) {
                                     forms::MessageDlg(QString::fromStdString(text),
                                                       MessageKind::Error, MessageButtons::Ok, 0);
                                 },
                         });
}

} // namespace

TFormPrincipal::TFormPrincipal(QWidget* parent)
    : forms::TForm(parent), ui(std::make_unique<Ui::TFormPrincipal>()), Timer1(new QTimer(this)) {
    ui->setupUi(this);
    // Set here, not in the design file: Designer's pictures are read with their format guessed.
    ui->ImageLogo->setPixmap(forms::resourcePicture(QStringLiteral(":/banner.bmp"), "bmp"));
    setWindowTitle(version::mainCaption());
    forms::growLabelsToFitText(*this);
    setBorderStyle(forms::BorderStyle::SingleFixed);
    setCancelButton(ui->BtnQuitter);
    ui->EditOptions1->setFocus();
    // Nothing is searched here: the list is read when it opens.
    offerWindowsDirectories(*ui->EditOptions1, *ui->EditOptions2);

    forms::connectHandler(ui->BtnDefaut, &QPushButton::clicked, this,
                          &TFormPrincipal::BtnDefautClick);
    forms::connectHandler(ui->BtnConf, &QPushButton::clicked, this, &TFormPrincipal::BtnConfClick);
    forms::connectHandler(ui->BtnAide, &QPushButton::clicked, this, &TFormPrincipal::BtnAideClick);
    forms::connectHandler(ui->BtnAbout, &QPushButton::clicked, this,
                          &TFormPrincipal::BtnAboutClick);
    forms::connectHandler(ui->BtnQuitter, &QPushButton::clicked, this,
                          &TFormPrincipal::BtnQuitterClick);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimerIntervalMs);
    forms::connectHandler(Timer1, &QTimer::timeout, this, &TFormPrincipal::Timer1Timer);
    // The rules read the choices' checks and enabled flags, and the caption of RBDrv1, which only
    // they set: while none of these changes, a tick would find what the last one left.
    const auto buttons = choiceButtons(*ui);
    forms::wakeOnChange(*Timer1, QList<QAbstractButton*>(buttons.begin(), buttons.end()));
    Timer1->start();

    // The creation event, like every handler: a failure there is shown, and the window is made.
    forms::runHandler([this] { FormCreate(); });
}

TFormPrincipal::~TFormPrincipal() = default;

// The window is designed for small fonts; at 120 pixels per inch everything is scaled up.
void TFormPrincipal::FormCreate() {
    if (desktop::screenLogicalDpiX() != kLargeFontsDpi)
        return;
    const int answer =
        forms::MessageDlg(QString::fromUtf8(kLargeFontsWarning), forms::MessageKind::Warning,
                          forms::MessageButtons::YesNo, 0);
    if (answer == forms::IdNo)
        forms::Application->Terminate();
}

// A tick that finds nothing to change puts the timer to sleep until a choice changes.
void TFormPrincipal::Timer1Timer() {
    const OptionState before = readOptions();
    OptionState after = before;
    if (applyAvailabilityRules(after))
        showOptions(before, after);
    else
        Timer1->stop();
}

void TFormPrincipal::BtnDefautClick() {
    const OptionState before = readOptions();
    OptionState after = before;
    applyDefaults(after);
    showOptions(before, after);
}

void TFormPrincipal::BtnConfClick() {
    const std::string path = configure::settingsPath(ui->EditOptions1->text().toStdString(),
                                                     ui->EditOptions2->text().toStdString());
    IniWriter = std::make_unique<TIniFile>(path);
    if (ui->RBtn16bit->isChecked())
        WriteConfig16();
    if (ui->RBtn32bit->isChecked())
        WriteConfig32();
}

void TFormPrincipal::WriteConfig16() {
    runPlan(configure::planFor16Bit(FormPrincipal->readOptions()));
}

void TFormPrincipal::WriteConfig32() {
    runPlan(configure::planFor32Bit(FormPrincipal->readOptions()));
}

void TFormPrincipal::BtnAideClick() {
    FormAide->Show();
}

void TFormPrincipal::BtnAboutClick() {
    FormAbout->Show();
}

void TFormPrincipal::BtnQuitterClick() {
    Close();
}

OptionState TFormPrincipal::readOptions() const {
    OptionState state;
    const auto buttons = choiceButtons(*ui);
    for (std::size_t i = 0; i < kChoiceCount; ++i) {
        const auto choice = static_cast<Choice>(i);
        if (buttons[i]->isChecked())
            state.check(choice);
        // The button's own flag: a disabled window (behind a message box) does not count.
        state.setEnabled(choice, buttons[i]->isEnabledTo(buttons[i]->parentWidget()));
    }
    state.drv1Caption = ui->RBDrv1->text().toStdString();
    state.directory = ui->EditOptions1->text().toStdString();
    state.fileName = ui->EditOptions2->text().toStdString();
    return state;
}

void TFormPrincipal::showOptions(const OptionState& before, const OptionState& after) {
    const auto buttons = choiceButtons(*ui);
    for (std::size_t i = 0; i < kChoiceCount; ++i) {
        const auto choice = static_cast<Choice>(i);
        if (after.isEnabled(choice) != before.isEnabled(choice))
            buttons[i]->setEnabled(after.isEnabled(choice));
        // Checking one unchecks the others of its panel, also when it is disabled.
        if (after.isChecked(choice) && !before.isChecked(choice))
            buttons[i]->setChecked(true);
    }
    if (after.drv1Caption != before.drv1Caption)
        ui->RBDrv1->setText(QString::fromStdString(after.drv1Caption));
    if (after.directory != before.directory)
        ui->EditOptions1->setText(QString::fromStdString(after.directory));
    if (after.fileName != before.fileName)
        ui->EditOptions2->setText(QString::fromStdString(after.fileName));
}
