// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <string_view>

// Names compared without regard to ASCII case, as Windows compares file, section and key names
// and as Steam compares its keys ("AppName" and "appname" both occur in files it wrote). Other
// letters are compared as they are. For narrow and wide text alike; the writer and the prefix
// search both use it.
namespace ascii {

template <class Char> constexpr bool isLetter(Char c) {
    return (c >= Char('A') && c <= Char('Z')) || (c >= Char('a') && c <= Char('z'));
}

template <class Char> constexpr Char lower(Char c) {
    return c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

template <class Char>
constexpr bool equalNoCase(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(),
        [](Char x, Char y) { return lower(x) == lower(y); });
}

inline bool equalNoCase(std::string_view a, std::string_view b) {
    return equalNoCase<char>(a, b);
}

// The order of names without regard to ASCII case.
inline bool lessNoCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return lower(x) < lower(y); });
}

} // namespace ascii
