// SPDX-License-Identifier: GPL-3.0-or-later
#include "Handler.h"

#include "Application.h"
#include "MessageDialog.h"

#include <cstdio>
#include <exception>
#include <QCoreApplication>

namespace forms {
namespace {

// The message of the failure being caught.
QString failureMessage() {
    try {
        throw;
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("Une erreur inattendue s'est produite.");
    }
}

} // namespace

void handleFailure() noexcept {
    QString message;
    try {
        message = failureMessage();
        if (Application != nullptr)
            Application->ShowException(message);
        else
            MessageBoxWithCaption(QCoreApplication::applicationName(), message, MessageKind::Error,
                                  MessageButtons::Ok);
    } catch (...) {
        // The box itself failed (no memory left, say): the message goes to standard error, and
        // the program goes on.
        std::fprintf(stderr, "%s\n", message.isEmpty() ? "failure" : qUtf8Printable(message));
    }
}

} // namespace forms
