// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// UTF-8, the writer's text, to and from UTF-16, the Windows API's.
namespace widetext {

// Throws std::invalid_argument for text that is not UTF-8.
std::wstring toWide(const std::string& utf8);
std::string toUtf8(const std::wstring& wide);

} // namespace widetext
