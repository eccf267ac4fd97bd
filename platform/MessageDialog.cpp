// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageDialog.h"

#include "MessageBoxWindow.h"

namespace platform {

namespace {

struct SeamState {
    QList<int> queuedAnswers;
    QList<ShownMessage> shown;
};

SeamState& seam() {
    static SeamState state;
    return state;
}

QString captionOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QStringLiteral("Information");
    case MessageKind::Warning:
        return QStringLiteral("Avertissement");
    case MessageKind::Error:
        return QStringLiteral("Erreur");
    }
    return {};
}

} // namespace

int MessageDlg(const QString& text, MessageKind kind, MessageButtons buttons, int /*helpContext*/) {
    return MessageBoxWithCaption(captionOf(kind), text, kind, buttons);
}

int MessageBoxWithCaption(const QString& caption, const QString& text, MessageKind kind,
                          MessageButtons buttons) {
    int answer = IdCancel;
    if (!seam().queuedAnswers.isEmpty()) {
        answer = seam().queuedAnswers.takeFirst();
    } else {
        MessageBoxWindow box(caption, text, kind, buttons);
        answer = box.ask();
    }
    seam().shown.append({caption, text, kind, buttons, answer});
    return answer;
}

void MessageDialogSeam::setNextAnswer(int answer) {
    seam().queuedAnswers.append(answer);
}

QList<ShownMessage> MessageDialogSeam::shown() {
    return seam().shown;
}

void MessageDialogSeam::clear() {
    seam().queuedAnswers.clear();
    seam().shown.clear();
}

} // namespace platform
