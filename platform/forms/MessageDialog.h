// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// The modal message box of the program: caption, stock icon at the left, text wrapped to at most
// half the screen's width, buttons of equal width in one centred row under it. Where the other
// windows are windows of their own it is one too, centred on the screen, and disables the
// program's other windows while open. Where they are drawn over the main window (Game Mode), so
// is the box once the main window shows: centred over it, no wider than it, and its controls
// take no input while the box shows (Overlay.h).
namespace forms {

enum class MessageKind {
    Information, // caption "Information", information icon
    Warning,     // caption "Avertissement", warning icon
    Error,       // caption "Erreur", error (stop) icon
};

enum class MessageButtons {
    Ok,    // "OK": default button, also answers Escape
    YesNo, // "&Oui" (default, focused), "&Non" (also answers Escape)
};

// Answers, numbered as the Windows message box numbers them.
enum Answer : int { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };

// Shows the box with the kind's own caption and returns the answer; the close box answers
// IdCancel. The help context is accepted for fidelity and always 0 here.
int MessageDlg(const QString& text, MessageKind kind, MessageButtons buttons, int helpContext = 0);

// Same box with a caption of the caller's (the default failure handling uses the application
// title).
int MessageBoxWithCaption(const QString& caption, const QString& text, MessageKind kind,
                          MessageButtons buttons);

// Lets a test answer boxes without showing them, and read what would have been shown. Nothing is
// queued or recorded until a test first calls one of these: the program itself never does.
struct ShownMessage {
    QString caption;
    QString text;
    MessageKind kind;
    MessageButtons buttons;
    int answer;
};

class MessageDialogSeam {
public:
    // Queues the answer of the next box. While answers are queued, each box takes the first
    // of them at once instead of opening; with none queued, boxes open for real.
    static void setNextAnswer(int answer);
    // Queues a failure instead: the next box throws std::runtime_error(message), the way a box
    // that cannot be shown would fail.
    static void setNextFailure(const QString& message);
    // Every box shown or answered since the last clear(), in order.
    static QList<ShownMessage> shown();
    static void clear(); // forgets shown boxes and queued answers
};

} // namespace forms
