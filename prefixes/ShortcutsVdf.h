// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace prefixes {

// A game the player added to Steam by hand (a "non-Steam game"), as Steam's
// userdata/<account>/config/shortcuts.vdf records it.
struct SteamShortcut {
    std::uint32_t id = 0; // its app id, which names its folder in steamapps/compatdata
    std::string name;     // its AppName, as stored

    bool operator==(const SteamShortcut&) const = default;
};

// Reads Steam's binary KeyValues file of shortcuts: "shortcuts" { "0" { "appid" …, "AppName" …,
// "Exe" …, "tags" {…} } "1" {…} }. Gives the named shortcuts whose record ends, in the file's
// order; a damaged or truncated file gives those read before the damage.
std::vector<SteamShortcut> parseShortcutsVdf(std::string_view bytes);

// The app id Steam derives for a shortcut that records none (older files) or 0: the CRC-32 of its
// Exe followed by its AppName, exactly as stored, with the top bit set.
std::uint32_t derivedShortcutId(std::string_view exe, std::string_view appName);

} // namespace prefixes
