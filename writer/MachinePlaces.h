// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ReadingPlaces.h"

#include <vector>

namespace readingplaces {

// Where the games of this Windows machine read the settings file (ReadingPlaces.h holds the
// rule), read now from the registry, both of its views, and otvdm's files. Folders are given by
// their long names. Reads only: it may run on any thread.
std::vector<Place> ofThisMachine();

} // namespace readingplaces
