// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form.h"

#include "CaptionIcon.h"
#include "Mnemonic.h"
#include "Overlay.h"
#include "Placement.h"
#include "RadioPanels.h"
#include "TaskbarEntry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace forms {

// How a window goes on the screen each time it shows: all that differs between a window of its own
// and one drawn over the main window, for the form.
class FormPlacing {
public:
    virtual ~FormPlacing() = default;
    virtual void showing(TForm& form, bool firstTime) = 0;
    virtual void hiding(TForm& form) = 0;
    // Whether Tab, with no other control in the window to go to, may go on outside it.
    virtual bool tabMayLeave() const = 0;
};

namespace {

// A window of its own on the desktop: centred on the screen the first time, then back exactly
// where it was hidden; off the taskbar when asked.
class OwnWindowPlacing final : public FormPlacing {
public:
    void showing(TForm& form, bool firstTime) override {
        if (firstTime) {
            if (form.borderStyle() == BorderStyle::Dialog)
                dropCaptionIcon(form);
            centreOnScreen(form);
        } else {
            // The client area's own position, so that the window manager's frame does not
            // shift it.
            form.setGeometry(QRect(lastPosition_, form.size()));
        }
        if (!form.listedInTaskbar())
            desktop::keepOutOfTaskbar(form);
    }
    void hiding(TForm& form) override { lastPosition_ = form.geometry().topLeft(); }
    bool tabMayLeave() const override { return true; }

private:
    QPoint lastPosition_;
};

// A part of the main window, which places it each time it shows (Overlay.h) and keeps the focus
// to itself.
class OverMainWindowPlacing final : public FormPlacing {
public:
    OverMainWindowPlacing(TForm& form, QWidget& mainWindow) {
        drawOverMainWindow(form, mainWindow);
    }
    void showing(TForm&, bool) override {}
    void hiding(TForm&) override {}
    bool tabMayLeave() const override { return false; }
};

bool isPlainKey(const QKeyEvent& event) {
    return (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool canPress(const QAbstractButton* button) {
    return button != nullptr && button->isVisible() && button->isEnabled();
}

} // namespace

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window), placing_(std::make_unique<OwnWindowPlacing>()) {}

TForm::~TForm() = default;

void TForm::showOverMainWindow(QWidget& mainWindow) {
    placing_ = std::make_unique<OverMainWindowPlacing>(*this, mainWindow);
}

void TForm::setBorderStyle(BorderStyle style) {
    borderStyle_ = style;
    setFixedSize(size());
    // Ordinary top-level windows in both cases: a Qt::Dialog without a parent would be kept
    // above every other window of the program by X11 window managers.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    if (style == BorderStyle::SingleFixed)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint;
    const bool wasVisible = isVisible();
    setWindowFlags(flags);
    if (wasVisible)
        show();
}

void TForm::setListedInTaskbar(bool listed) {
    listedInTaskbar_ = listed;
}

void TForm::setCancelButton(QAbstractButton* button) {
    cancelButton_ = button;
}

void TForm::Show() {
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TForm::Hide() {
    hide();
}

void TForm::Close() {
    close();
}

bool TForm::event(QEvent* event) {
    // The first control in tab order takes the focus when the window is activated and nothing
    // in it has had the focus yet; later activations give it back to the control that had it.
    if (event->type() == QEvent::WindowActivate && focusWidget() == nullptr)
        focusNextPrevChild(true);
    return QWidget::event(event);
}

// The text fields' keys come here first. An accelerator has already taken its Alt+letter by then;
// Qt would type any other one into the field. AltGr, which Windows reports as Control+Alt, still
// types.
bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched) != nullptr) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers chord =
            key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
        if (chord == Qt::AltModifier && !key->text().isEmpty() && key->text().front().isPrint()) {
            QApplication::beep();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm::focusNextPrevChild(bool next) {
    QWidget* target = nextTabStop(*this, focusWidget(), next);
    if (target == nullptr)
        return placing_->tabMayLeave() ? QWidget::focusNextPrevChild(next) : true;
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// Keys reach the window when the focused control does not use them.
void TForm::keyPressEvent(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    if (event->key() == Qt::Key_Escape && isPlainKey(*event)) {
        if (canPress(cancelButton_))
            cancelButton_->click();
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isPlainKey(*event)) {
        // Only a focused push button is pressed; a text field or a radio button presses nothing.
        if (auto* button = qobject_cast<QPushButton*>(focus); canPress(button))
            button->click();
        event->accept();
        return;
    }
    if (qobject_cast<QAbstractButton*>(focus) != nullptr && pressAcceleratorWithoutAlt(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TForm::pressAcceleratorWithoutAlt(QKeyEvent* event) {
    // Looked for in tab order, so that the first of two controls with the same letter wins.
    for (QWidget* widget = nextInFocusChain(); widget != this;
         widget = widget->nextInFocusChain()) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (!canPress(button) || !isAncestorOf(button) ||
            !typesAcceleratorOf(*event, button->text()))
            continue;
        if (qobject_cast<QPushButton*>(button) != nullptr) {
            button->click();
        } else {
            // A radio button (or check box) takes the focus and is checked.
            button->setFocus(Qt::ShortcutFocusReason);
            button->click();
        }
        return true;
    }
    return false;
}

void TForm::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        const bool firstTime = !shownBefore_;
        if (firstTime) {
            shownBefore_ = true;
            // Outside a QDialog a push button never takes Enter for itself; make sure none is
            // marked as a default button either.
            for (QPushButton* button : findChildren<QPushButton*>()) {
                button->setAutoDefault(false);
                button->setDefault(false);
            }
            for (QLineEdit* field : findChildren<QLineEdit*>())
                field->installEventFilter(this);
            new RadioArrowKeys(*this);
        }
        placing_->showing(*this, firstTime);
    }
    QWidget::showEvent(event);
}

void TForm::hideEvent(QHideEvent* event) {
    if (!event->spontaneous())
        placing_->hiding(*this);
    QWidget::hideEvent(event);
}

} // namespace forms
