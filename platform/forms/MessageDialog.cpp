// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageDialog.h"

#include "MessageBoxWindow.h"

#include <memory>
#include <stdexcept>

namespace forms {

namespace {

struct Queued {
    int answer = IdCancel;
    QString failure; // when not empty, the box fails with this message
};

struct SeamState {
    QList<Queued> queued;
    QList<ShownMessage> shown;
};

// Made by the first call of a test; the program never makes it, and records nothing.
std::unique_ptr<SeamState>& installedSeam() {
    static std::unique_ptr<SeamState> state;
    return state;
}

SeamState& seam() {
    std::unique_ptr<SeamState>& state = installedSeam();
    if (!state)
        state = std::make_unique<SeamState>();
    return *state;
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
    SeamState* test = installedSeam().get();
    int answer = IdCancel;
    if (test != nullptr && !test->queued.isEmpty()) {
        const Queued next = test->queued.takeFirst();
        if (!next.failure.isEmpty())
            throw std::runtime_error(next.failure.toStdString());
        answer = next.answer;
    } else {
        MessageBoxWindow box(caption, text, kind, buttons);
        answer = box.ask();
    }
    if (test != nullptr)
        test->shown.append({caption, text, kind, buttons, answer});
    return answer;
}

void MessageDialogSeam::setNextAnswer(int answer) {
    seam().queued.append(Queued{answer, {}});
}

void MessageDialogSeam::setNextFailure(const QString& message) {
    seam().queued.append(Queued{IdCancel, message});
}

QList<ShownMessage> MessageDialogSeam::shown() {
    return seam().shown;
}

void MessageDialogSeam::clear() {
    seam().queued.clear();
    seam().shown.clear();
}

} // namespace forms
