// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QAbstractButton;
class QTimer;

namespace forms {

// A timer whose handler runs rules over some controls need not wake the program while they hold
// still. Its handler stops it after a tick that found nothing to change; this starts it again as
// soon as one of `controls` changes what such rules read of it (its check, its own enabled flag),
// however it changed: a click, a key, the gamepad, a handler's code. The rules then see each change
// at the next tick, as with a timer that never stops, and between changes nothing runs.
void wakeOnChange(QTimer& timer, const QList<QAbstractButton*>& controls);

} // namespace forms
