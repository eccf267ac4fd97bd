// SPDX-License-Identifier: GPL-3.0-or-later
// Windows has one Windows directory, the design's "C:\Windows": nothing to offer.
#include "PrefixDirectories.h"

void offerPrefixDirectories(QLineEdit&, const QLineEdit&) {}
