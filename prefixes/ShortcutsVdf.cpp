// SPDX-License-Identifier: GPL-3.0-or-later
// Steam's binary KeyValues: each entry is a type byte, a NUL-terminated key, then its value. A
// map (0x00) holds entries up to its end byte (0x08); a string (0x01) ends with a NUL; an int32
// (0x02) is 4 bytes, little-endian. Valve's format has a few other types of fixed size, skipped
// by it; any other byte is damage, where reading stops.
#include "ShortcutsVdf.h"

#include "AsciiCase.h"
#include "Crc32.h"

#include <cstddef>
#include <optional>

namespace prefixes {

namespace {

enum Type : unsigned char {
    kMap = 0x00,
    kString = 0x01,
    kInt32 = 0x02,
    kFloat32 = 0x03,
    kPointer = 0x04,
    kColor = 0x06,
    kUint64 = 0x07,
    kEnd = 0x08,
    kInt64 = 0x0A,
};

// The size of a value of fixed size, 0 for any other type.
std::size_t fixedSize(unsigned char type) {
    switch (type) {
    case kInt32:
    case kFloat32:
    case kPointer:
    case kColor:
        return 4;
    case kUint64:
    case kInt64:
        return 8;
    default:
        return 0;
    }
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::optional<unsigned char> type() {
        if (at_ >= bytes_.size())
            return std::nullopt;
        return static_cast<unsigned char>(bytes_[at_++]);
    }

    // A NUL-terminated string: a key, or a string's value.
    std::optional<std::string_view> text() {
        const std::size_t end = bytes_.find('\0', at_);
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view found = bytes_.substr(at_, end - at_);
        at_ = end + 1;
        return found;
    }

    std::optional<std::uint32_t> int32() {
        if (bytes_.size() - at_ < 4)
            return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value =
                value << 8 | static_cast<unsigned char>(bytes_[at_ + static_cast<std::size_t>(i)]);
        at_ += 4;
        return value;
    }

    bool skip(std::size_t size) {
        if (bytes_.size() - at_ < size)
            return false;
        at_ += size;
        return true;
    }

    // Skips a value of `type` other than a map; false where the file ends first or the type is
    // none of Valve's.
    bool skipValue(unsigned char type) {
        if (type == kString)
            return text().has_value();
        const std::size_t size = fixedSize(type);
        return size != 0 && skip(size);
    }

    // Skips the rest of a map whose key was just read, maps inside it included, to its end byte.
    bool skipMap() {
        for (std::size_t depth = 1; depth > 0;) {
            const auto kind = type();
            if (!kind)
                return false;
            if (*kind == kEnd) {
                --depth;
                continue;
            }
            if (!text())
                return false;
            if (*kind == kMap)
                ++depth;
            else if (!skipValue(*kind))
                return false;
        }
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// One shortcut's map, from its first entry to its end byte; nothing where the file ends first or
// is damaged. The first of several entries of one name counts, as in Steam's own lookups.
std::optional<SteamShortcut> readShortcut(Reader& reader) {
    std::optional<std::uint32_t> appid;
    std::optional<std::string_view> name;
    std::optional<std::string_view> exe;
    for (;;) {
        const auto kind = reader.type();
        if (!kind)
            return std::nullopt;
        if (*kind == kEnd)
            break;
        const auto key = reader.text();
        if (!key)
            return std::nullopt;
        if (*kind == kMap) {
            if (!reader.skipMap()) // tags
                return std::nullopt;
        } else if (*kind == kString &&
                   (ascii::equalNoCase(*key, "AppName") || ascii::equalNoCase(*key, "Exe"))) {
            const auto value = reader.text();
            if (!value)
                return std::nullopt;
            auto& field = ascii::equalNoCase(*key, "Exe") ? exe : name;
            if (!field)
                field = value;
        } else if (*kind == kInt32 && ascii::equalNoCase(*key, "appid")) {
            const auto value = reader.int32();
            if (!value)
                return std::nullopt;
            if (!appid)
                appid = value;
        } else if (!reader.skipValue(*kind)) {
            return std::nullopt;
        }
    }
    const std::string_view appName = name.value_or("");
    const std::uint32_t id =
        appid && *appid != 0 ? *appid : derivedShortcutId(exe.value_or(""), appName);
    return SteamShortcut{id, std::string(appName)};
}

} // namespace

std::uint32_t derivedShortcutId(std::string_view exe, std::string_view appName) {
    std::string both;
    both.reserve(exe.size() + appName.size());
    both.append(exe).append(appName);
    return crc32(both) | 0x80000000U;
}

std::vector<SteamShortcut> parseShortcutsVdf(std::string_view bytes) {
    std::vector<SteamShortcut> shortcuts;
    Reader reader(bytes);
    const auto rootType = reader.type();
    const auto rootKey = reader.text();
    if (rootType != kMap || !rootKey || !ascii::equalNoCase(*rootKey, "shortcuts"))
        return shortcuts;
    for (;;) {
        const auto kind = reader.type();
        if (!kind || *kind == kEnd)
            return shortcuts;
        if (!reader.text())
            return shortcuts;
        if (*kind != kMap) {
            if (!reader.skipValue(*kind))
                return shortcuts;
            continue;
        }
        auto shortcut = readShortcut(reader);
        if (!shortcut)
            return shortcuts;
        if (!shortcut->name.empty())
            shortcuts.push_back(std::move(*shortcut));
    }
}

} // namespace prefixes
