// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Conversions of the writer's UTF-8 arguments into the encodings a profile file may use.
// Malformed UTF-8 counts as U+FFFD, so every input gives some output.
namespace encoding {

// Windows-1252 bytes; a character the code page cannot hold becomes '?', as on Windows.
std::string utf8ToWindows1252(std::string_view utf8);

// UTF-16 code units, characters beyond the BMP as surrogate pairs.
std::u16string utf8ToUtf16(std::string_view utf8);

// The same text with every malformed sequence replaced by U+FFFD.
std::string sanitizeUtf8(std::string_view utf8);

} // namespace encoding
