// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace YAML {
class Node;
}

namespace prefixes {

// A manager's YAML (or JSON, which the YAML reader takes too) file's text, parsed; nothing when it
// is not well-formed.
std::optional<YAML::Node> parseYaml(const std::string& text);

// The string at a path of mapping keys ("game", "prefix"), if every step is there and the end
// is a non-empty scalar.
std::optional<std::string> yamlString(const YAML::Node& document,
                                      std::initializer_list<std::string_view> keys);

} // namespace prefixes
