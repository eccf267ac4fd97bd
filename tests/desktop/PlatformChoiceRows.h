// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rows of the platform choice's test that this platform gives: whether DISPLAY is set, its
// value, whether the user chose a platform, the choice, and the platform used. One implementation
// a platform.
void addPlatformChoiceRows();
