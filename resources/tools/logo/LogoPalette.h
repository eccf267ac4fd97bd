// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRgb>

// The 256 colours the logo is stored with: ramps that follow the artwork's own hues, so the
// gradients keep smooth steps once reduced to a palette.
QList<QRgb> logoPalette();
