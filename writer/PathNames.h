// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AsciiCase.h"

#include <string_view>
#include <vector>

// The names of a Windows path, for narrow and wide text alike: `\` and `/` both separate names,
// and empty names are skipped ("C:\\Windows\" gives "C:", "Windows").
namespace pathnames {

template <class Char> constexpr bool isSeparator(Char c) {
    return c == Char('\\') || c == Char('/');
}

template <class Char>
std::vector<std::basic_string_view<Char>> namesOf(std::basic_string_view<Char> path) {
    std::vector<std::basic_string_view<Char>> names;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || isSeparator(path[i])) {
            if (i > start)
                names.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return names;
}

// Whether `path` starts with a drive, "C:" (a letter and a colon).
inline bool startsWithDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && ascii::isLetter(path[0]);
}

// Two names are the same to Windows, as far as ASCII letters go: without regard to their case.
inline bool sameName(std::string_view a, std::string_view b) {
    return ascii::equalNoCase(a, b);
}

} // namespace pathnames
