// SPDX-License-Identifier: GPL-3.0-or-later
// For any bytes, Steam's shortcuts.vdf reader returns without a fault; every shortcut it gives
// has a name and an id; a cut of the bytes gives the shortcuts before the cut, in order; and what
// it reads, written back out in Steam's form, reads again the same.
#include "ShortcutsVdf.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool condition, int line = __builtin_LINE()) {
    if (!condition) {
        std::fprintf(stderr, "shortcuts_vdf_fuzz.cpp:%d: check failed\n", line);
        std::abort();
    }
}

std::string written(const std::vector<prefixes::SteamShortcut>& shortcuts) {
    std::string out("\0shortcuts\0", 11);
    for (std::size_t i = 0; i < shortcuts.size(); ++i) {
        out += '\0' + std::to_string(i) + '\0';
        out += std::string("\x02"
                           "appid\0",
                           7);
        for (int byte = 0; byte < 4; ++byte)
            out += static_cast<char>(shortcuts[i].id >> (8 * byte) & 0xFF);
        out += std::string("\x01"
                           "AppName\0",
                           9) +
               shortcuts[i].name + '\0';
        out += '\x08';
    }
    return out + "\x08\x08";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto shortcuts = prefixes::parseShortcutsVdf(bytes);
    for (const auto& shortcut : shortcuts) {
        check(shortcut.id != 0);
        check(!shortcut.name.empty() && shortcut.name.find('\0') == std::string::npos);
    }
    const auto cut = prefixes::parseShortcutsVdf(bytes.substr(0, size / 2));
    check(cut.size() <= shortcuts.size() && std::equal(cut.begin(), cut.end(), shortcuts.begin()));
    check(prefixes::parseShortcutsVdf(written(shortcuts)) == shortcuts);
    return 0;
}
