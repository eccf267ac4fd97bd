// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtEnvironment.h"

#include <optional>
#include <QList>
#include <QtGlobal>
#include <utility>

namespace desktop {

namespace {

struct UserValue {
    QByteArray name;
    std::optional<QByteArray> value; // none: the user had not set it
};

QList<UserValue>& userValues() {
    static QList<UserValue> values;
    return values;
}

} // namespace

void setForQtAlone(const char* name, const QByteArray& value) {
    bool kept = false;
    for (const UserValue& user : std::as_const(userValues()))
        kept = kept || user.name == name;
    if (!kept)
        userValues().append({name, qEnvironmentVariableIsSet(name)
                                       ? std::optional<QByteArray>(qgetenv(name))
                                       : std::nullopt});
    qputenv(name, value);
}

void restoreUserEnvironment() {
    for (const UserValue& user : std::exchange(userValues(), {}))
        if (user.value)
            qputenv(user.name.constData(), *user.value);
        else
            qunsetenv(user.name.constData());
}

} // namespace desktop
