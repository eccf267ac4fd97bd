// SPDX-License-Identifier: GPL-3.0-or-later
#include "Mnemonic.h"

#include <QKeyEvent>

namespace forms {

QChar acceleratorOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i; // a literal ampersand
            continue;
        }
        return caption[i + 1];
    }
    return {};
}

bool typesAcceleratorOf(const QKeyEvent& event, const QString& caption) {
    const Qt::KeyboardModifiers plain = Qt::ShiftModifier | Qt::KeypadModifier;
    if ((event.modifiers() & ~plain) != Qt::NoModifier)
        return false;
    const QString typed = event.text();
    const QChar letter = acceleratorOf(caption);
    if (typed.size() != 1 || letter.isNull())
        return false;
    return typed[0].toCaseFolded() == letter.toCaseFolded();
}

} // namespace forms
