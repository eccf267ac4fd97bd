// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace writer {

// A settings file is a few kilobytes; one larger than this is refused before it is read, on
// every platform.
inline constexpr std::size_t kMaxSettingsFileSize = 16 * 1024 * 1024;

} // namespace writer
