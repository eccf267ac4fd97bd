// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prefixes {

struct VdfEntry;

// One node of Steam's text KeyValues format (libraryfolders.vdf, appmanifest_*.acf): either a
// string or a block of named children, in the file's order.
struct VdfNode {
    std::string value;
    std::vector<VdfEntry> children;
    bool isBlock = false;

    // The first child of that name, compared without regard to ASCII case as Steam does.
    const VdfNode* child(std::string_view name) const;
    // The string of the first child of that name, if it is a string.
    std::optional<std::string> text(std::string_view name) const;
};

// A named node: a block's child, or a whole document.
struct VdfEntry {
    std::string key;
    VdfNode node;
};

// Reads a whole text VDF document: its top-level key and block. Returns nothing when the text is
// not one well-formed document (truncated, unbalanced, nested beyond reason), so that a damaged
// file is skipped rather than half read.
std::optional<VdfEntry> parseVdf(std::string_view text);

} // namespace prefixes
