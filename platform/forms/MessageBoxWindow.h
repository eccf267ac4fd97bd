// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MessageDialog.h"

#include <QDialog>
#include <QList>
#include <QRect>

class QPushButton;

namespace forms {

// The window of the message box: built like the classic Windows one (icon, text, a centred row
// of equal buttons), and answering with the Windows numbers.
class MessageBoxWindow : public QDialog {
public:
    MessageBoxWindow(const QString& caption, const QString& text, MessageKind kind,
                     MessageButtons buttons);

    // Opens the box, as a window of its own application-modal and centred on the screen, or
    // drawn over the main window (MessageDialog.h), and returns the answer.
    int ask();

    // The widest a line of text may be: half the screen's width.
    static int maxTextWidth();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void reject() override; // the close box and Alt+F4

private:
    // Where it shows: the main window it is drawn over, or none (a window of its own).
    static QWidget* mainWindowToDrawOver();
    // The widest its text may be, starting at `textLeft`.
    int widestText(int textLeft) const;
    // The icon and the wrapped text, at the top; returns the place they take together.
    QRect layOutIconAndText(const QString& text, MessageKind kind);
    void addButtons(MessageButtons buttons);
    // The buttons, of equal width, in one row centred under `content`; the box's size follows.
    void layOutButtonsUnder(const QRect& content);
    QPushButton* addButton(const QString& caption, int answer);

    QList<QPushButton*> buttons_;
    QWidget* drawnOver_ = nullptr; // the main window it is drawn over, if the box is so shown
    int escapeAnswer_ = IdOk;
};

} // namespace forms
