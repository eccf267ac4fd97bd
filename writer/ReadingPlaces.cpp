// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadingPlaces.h"

#include "AsciiCase.h"
#include "PathNames.h"

#include <algorithm>

namespace readingplaces {

namespace {

using pathnames::isSeparator;
using pathnames::namesOf;
using pathnames::sameName;

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r';
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Where an absolute path starts: "C:" for a drive, "\\server\share" for a network path; the
// rest of the path follows it. Nothing for a path that is not absolute.
struct Root {
    std::string text;
    std::string_view rest;
};

std::optional<Root> rootOf(std::string_view path) {
    if (path.size() >= 3 && ascii::isLetter(path[0]) && path[1] == ':' && isSeparator(path[2]))
        return Root{std::string(path.substr(0, 2)), path.substr(2)};
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        const auto names = namesOf(path);
        if (names.size() < 2)
            return std::nullopt;
        const auto afterShare =
            static_cast<std::size_t>(names[1].data() + names[1].size() - path.data());
        return Root{"\\\\" + std::string(names[0]) + "\\" + std::string(names[1]),
                    path.substr(afterShare)};
    }
    return std::nullopt;
}

// The root followed by `rest`'s names, `.` and `..` resolved (never above the root).
std::string canonical(const std::string& root, std::string_view rest) {
    std::vector<std::string_view> kept;
    for (std::string_view name : namesOf(rest)) {
        if (name == ".")
            continue;
        if (name == "..") {
            if (!kept.empty())
                kept.pop_back();
            continue;
        }
        kept.push_back(name);
    }
    std::string path = root;
    for (std::string_view name : kept)
        (path += '\\') += name;
    return path;
}

} // namespace

std::optional<std::string> profileValue(std::string_view text, std::string_view section,
                                        std::string_view key) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    bool inSection = false, sectionSeen = false;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.front() == '[') {
            if (sectionSeen)
                return std::nullopt; // only the first section of that name is read
            const std::size_t close = line.find(']');
            const std::string_view name =
                trimmed(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
            inSection = sameName(name, section);
            sectionSeen = inSection;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inSection || equals == std::string_view::npos ||
            !sameName(trimmed(line.substr(0, equals)), key))
            continue;
        std::string_view value = trimmed(line.substr(equals + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return std::string(value);
    }
    return std::nullopt;
}

std::optional<std::string> combined(std::string_view folder, std::string_view name) {
    if (const auto root = rootOf(name))
        return canonical(root->text, root->rest);
    if (name.size() >= 2 && ascii::isLetter(name[0]) && name[1] == ':')
        return std::nullopt; // relative to the current folder of that drive, unknown here
    const auto root = rootOf(folder);
    if (!root)
        return std::nullopt;
    if (!name.empty() && isSeparator(name.front()))
        return canonical(root->text, name);
    return canonical(root->text, std::string(root->rest) + "\\" + std::string(name));
}

bool samePath(std::string_view a, std::string_view b) {
    const auto namesA = namesOf(a), namesB = namesOf(b);
    return std::equal(namesA.begin(), namesA.end(), namesB.begin(), namesB.end(), sameName);
}

std::vector<Place> places(const Facts& facts) {
    std::vector<Place> found;
    const auto windows = combined(facts.windowsDirectory, "");
    if (windows)
        found.push_back({Reader::Windows, *windows});
    const auto known = [&](const std::string& directory) {
        return std::any_of(found.begin(), found.end(), [&](const Place& place) {
            return samePath(place.directory, directory);
        });
    };
    for (const std::string& executable : facts.otvdmExecutables) {
        const auto folder = combined(executable, "..");
        if (!folder || facts.kindOf(executable) != Kind::File)
            continue;
        // otvdm reads WINDIR with the profile API, WINDOWS when it finds none.
        std::string windowsName = "WINDOWS";
        if (const auto settings = facts.textOf(*folder + "\\otvdm.ini"))
            if (auto named = profileValue(*settings, "otvdm", "WINDIR"))
                windowsName = std::move(*named);
        const auto directory = combined(*folder, windowsName);
        if (!directory || facts.kindOf(*directory) != Kind::Directory || known(*directory))
            continue;
        found.push_back({Reader::Otvdm, *directory});
    }
    return found;
}

} // namespace readingplaces
