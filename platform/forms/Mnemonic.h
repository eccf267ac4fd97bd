// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QKeyEvent;

namespace forms {

// The accelerator letter of a caption ("&Quitter" -> 'Q'; "&&" is a literal ampersand), or a
// null character when it has none.
QChar acceleratorOf(const QString& caption);

// True when the key typed, without Alt or Control, is the caption's accelerator letter
// (whatever its case).
bool typesAcceleratorOf(const QKeyEvent& event, const QString& caption);

} // namespace forms
