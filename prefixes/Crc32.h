// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace prefixes {

// The CRC-32 of `bytes` that zlib's crc32() and PNG compute (the reflected polynomial 0xEDB88320,
// starting from and finished with all ones).
std::uint32_t crc32(std::string_view bytes);

} // namespace prefixes
