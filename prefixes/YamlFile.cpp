// SPDX-License-Identifier: GPL-3.0-or-later
#include "YamlFile.h"

#include <exception>
#include <yaml-cpp/yaml.h>

namespace prefixes {

std::optional<YAML::Node> parseYaml(const std::string& text) {
    try {
        return YAML::Load(text);
    } catch (const std::exception&) {
        return std::nullopt; // damaged or half-written: skipped
    }
}

std::optional<std::string> yamlString(const YAML::Node& document,
                                      std::initializer_list<std::string_view> keys) {
    try {
        // Nodes share their data: reset() moves this handle, where assigning would write into
        // the document, and a const lookup never adds the key it looks for.
        YAML::Node node;
        node.reset(document);
        for (std::string_view key : keys) {
            if (!node.IsMap())
                return std::nullopt;
            const YAML::Node& map = node;
            const YAML::Node next = map[std::string(key)];
            if (!next.IsDefined())
                return std::nullopt;
            node.reset(next);
        }
        if (!node.IsScalar() || node.Scalar().empty())
            return std::nullopt;
        return node.Scalar();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace prefixes
