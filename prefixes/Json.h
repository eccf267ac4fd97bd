// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace prefixes {

// The members of one JSON object whose values are strings, in the file's order, its own members
// only (not those of objects inside it).
using JsonStrings = std::vector<std::pair<std::string, std::string>>;

// The first member of that name, or nothing.
const std::string* jsonString(const JsonStrings& members, std::string_view name);

// Reads a whole JSON text (RFC 8259, escapes decoded to UTF-8) and calls `visit` with the string
// members of each object in it, an inner object before the one holding it. Returns false when the
// text is not one well-formed JSON value (truncated, damaged, nested beyond reason): `visit` may
// have been called for what came before the damage, which the caller then drops.
bool visitJsonObjects(std::string_view text, const std::function<void(const JsonStrings&)>& visit);

} // namespace prefixes
