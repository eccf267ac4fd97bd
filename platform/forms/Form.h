// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <QPointer>
#include <QWidget>

class QAbstractButton;

namespace forms {

class FormPlacing;

// The frames a window can have.
enum class BorderStyle {
    SingleFixed, // not resizable; system menu, minimise and close boxes
    Dialog,      // not resizable; close box only
};

// What every window of the program does beyond a plain QWidget, the way users of the original
// form library expect it:
//  - fixed client size (the size the design gives it) and the frame hints of its border style;
//  - centred on the screen the first time it is shown, then back exactly where it was hidden (a
//    window drawn over the main one is placed there instead, see showOverMainWindow);
//  - Show() makes it visible, raises and activates it, also when it is already shown;
//  - Escape presses the cancel button, if any, wherever the focus is;
//  - Enter presses the focused button and nothing else;
//  - Tab into a panel of radio buttons focuses its checked one, the arrow keys move focus and
//    check together within the panel (see RadioPanels.h);
//  - a caption's accelerator letter works with Alt anywhere in the window, and without Alt while
//    the focus is on a button or a radio button; Alt with any other letter only beeps, and types
//    nothing into a text field.
class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // Call once the design is set up: fixes the client size at the current size and applies the
    // frame hints.
    void setBorderStyle(BorderStyle style);
    void setCancelButton(QAbstractButton* button);
    // Whether the window has an entry of its own in the taskbar and pager (by default it does).
    void setListedInTaskbar(bool listed);
    BorderStyle borderStyle() const { return borderStyle_; }
    bool listedInTaskbar() const { return listedInTaskbar_; }
    // From now on the window is drawn over `mainWindow` as a part of it (Overlay.h), no longer a
    // window of its own; call before it first shows.
    void showOverMainWindow(QWidget& mainWindow);

    void Show();
    void Hide();
    void Close();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool pressAcceleratorWithoutAlt(QKeyEvent* event);

    BorderStyle borderStyle_ = BorderStyle::SingleFixed;
    QPointer<QAbstractButton> cancelButton_;
    bool listedInTaskbar_ = true;
    bool shownBefore_ = false;
    std::unique_ptr<FormPlacing> placing_; // where it goes when it shows: Form.cpp
};

} // namespace forms
