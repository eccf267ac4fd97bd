// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

// Names compared as the managers compare them: without regard to ASCII case.
namespace prefixes {

inline char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Whether two keys of Steam's files are the same: Steam compares them without regard to ASCII
// case ("AppName" and "appname" both occur in files it wrote).
inline bool asciiEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

// The order of the list's names.
inline bool asciiLessNoCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return asciiLower(x) < asciiLower(y); });
}

} // namespace prefixes
