// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

// The sizes the program's icon is drawn, built in and installed at: VELANDOR_ICON_SIZES of the
// top CMakeLists.txt, their one place.
inline const QList<int> kIconSizes = {VELANDOR_ICON_SIZES};
