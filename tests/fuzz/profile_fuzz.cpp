// SPDX-License-Identifier: GPL-3.0-or-later
// For any file bytes and any section/key/value (from a small alphabet that can form names
// found in the file), one write must leave the key readable with its value and every other
// line byte for byte as it was. The checks use their own small reader, not the writer's.
#include "ProfileEdit.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool condition, int line = __builtin_LINE()) {
    if (!condition) {
        std::fprintf(stderr, "profile_fuzz.cpp:%d: check failed\n", line);
        std::abort();
    }
}

// The arguments come from this alphabet; "é" is the one character whose bytes differ between
// the file encodings.
const char* const kAlphabet[] = {"s",  "S", "e", "t", "u", "p", "w", "m",  " ",
                                 "\t", "=", "[", "]", ";", "é", "x", "\r", "\n"};

std::string take(const std::uint8_t*& data, std::size_t& size, std::size_t count) {
    std::string text;
    for (; count > 0 && size > 0; --count, ++data, --size)
        text += kAlphabet[*data % std::size(kAlphabet)];
    return text;
}

enum class Encoding { Windows1252, Utf8, Utf16Le, Utf16Be };

Encoding encodingOf(std::string_view file) {
    if (file.starts_with("\xFF\xFE"))
        return Encoding::Utf16Le;
    if (file.starts_with("\xFE\xFF"))
        return Encoding::Utf16Be;
    return file.starts_with("\xEF\xBB\xBF") ? Encoding::Utf8 : Encoding::Windows1252;
}

// The file as text units, without BOM; an odd last byte of UTF-16 is left out.
std::u16string unitsOf(std::string_view file, Encoding encoding) {
    std::u16string units;
    auto byte = [&](std::size_t i) {
        return static_cast<char16_t>(static_cast<std::uint8_t>(file[i]));
    };
    if (encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be) {
        for (std::size_t i = 2; i + 1 < file.size(); i += 2) {
            units += encoding == Encoding::Utf16Le
                         ? static_cast<char16_t>(byte(i) | (byte(i + 1) << 8))
                         : static_cast<char16_t>((byte(i) << 8) | byte(i + 1));
        }
        return units;
    }
    for (std::size_t i = encoding == Encoding::Utf8 ? 3 : 0; i < file.size(); ++i)
        units += byte(i);
    return units;
}

// An argument as the file should hold it.
std::u16string encoded(std::string_view utf8, Encoding encoding) {
    std::u16string units;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8.substr(i, 2) == "é") {
            if (encoding == Encoding::Utf8)
                units += u"\xC3\xA9";
            else
                units += u'\xE9';
            ++i;
        } else {
            units += static_cast<char16_t>(utf8[i]);
        }
    }
    return units;
}

struct Line {
    std::u16string text;
    std::u16string end; // CRLF, CR, LF or nothing
    bool operator==(const Line&) const = default;
};

std::vector<Line> linesOf(const std::u16string& units) {
    std::vector<Line> lines;
    Line line;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        if (c != u'\r' && c != u'\n') {
            line.text += c;
            continue;
        }
        line.end = c;
        if (c == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n') {
            line.end += u'\n';
            ++i;
        }
        lines.push_back(line);
        line = {};
    }
    if (!line.text.empty())
        lines.push_back(line);
    return lines;
}

bool blank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

std::u16string trim(std::u16string text) {
    while (!text.empty() && blank(text.back()))
        text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && blank(text[start]))
        ++start;
    return text.substr(start);
}

char16_t lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

bool sameName(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// The value of the first `key` in the first `section`, the way Windows reads it back (but not
// trimmed: the writer puts the value right after the '=').
bool readBack(const std::vector<Line>& lines, const std::u16string& section,
              const std::u16string& key, std::u16string& value) {
    bool inSection = false;
    bool sectionSeen = false;
    for (const Line& line : lines) {
        const std::u16string text = trim(line.text);
        const std::size_t close = text.rfind(u']');
        if (!text.empty() && text[0] == u'[' && close != std::u16string::npos) {
            if (sectionSeen)
                return false;
            inSection = sameName(trim(text.substr(1, close - 1)), section);
            sectionSeen = inSection;
            continue;
        }
        if (!inSection || text.empty())
            continue;
        const std::size_t equals = line.text.find(u'=');
        if (sameName(trim(line.text.substr(0, equals)), key)) {
            check(equals != std::u16string::npos);
            value = line.text.substr(equals + 1);
            return true;
        }
    }
    return false;
}

bool argumentsValid(const std::string& section, const std::string& key, const std::string& value) {
    const std::u16string s = trim(encoded(section, Encoding::Windows1252));
    const std::u16string k = trim(encoded(key, Encoding::Windows1252));
    const std::string all = section + key + value;
    return !s.empty() && !k.empty() && all.find_first_of("\r\n") == std::string::npos &&
           k[0] != u'[' && k.find(u'=') == std::u16string::npos;
}

// Old and new lines agree except for one replaced line, or up to two added ones (plus the
// line end that an addition after an unterminated last line needs).
void checkOnlyOneChange(const std::vector<Line>& before, const std::vector<Line>& after,
                        const std::u16string& newLineEnd) {
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix + prefix < before.size() && suffix + prefix < after.size() &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const std::size_t removed = before.size() - prefix - suffix;
    const std::size_t added = after.size() - prefix - suffix;
    if (removed == 0 && added == 0) // the key already had that value
        return;
    if (removed == 1 && added == 1) { // a value replaced: same line end, same text to the '='
        const Line& old = before[prefix];
        const Line& now = after[prefix];
        check(old.end == now.end);
        const std::size_t equals = old.text.find(u'=');
        const std::size_t kept = equals == std::u16string::npos ? old.text.size() : equals + 1;
        check(now.text.substr(0, kept) == old.text.substr(0, kept));
        return;
    }
    std::size_t first = prefix;
    if (removed == 1) { // the old last line, now with a line end
        check(prefix == before.size() - 1 && before[prefix].end.empty());
        check(after[prefix].text == before[prefix].text && after[prefix].end == newLineEnd);
        ++first;
        check(added >= 2);
    } else {
        check(removed == 0);
    }
    const std::size_t inserted = prefix + added - first;
    check(inserted == 1 || inserted == 2);
    for (std::size_t i = first; i < prefix + added; ++i) {
        const bool lastOfFile = i + 1 == after.size();
        const bool likeLineBefore = i > 0 && after[i].end == after[i - 1].end;
        check(after[i].end == newLineEnd || likeLineBefore || (lastOfFile && after[i].end.empty()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const std::size_t sectionLength = data[0] % 6;
    const std::size_t keyLength = data[1] % 6;
    const std::size_t valueLength = data[2] % 8;
    data += 3;
    size -= 3;
    const std::string section = take(data, size, sectionLength);
    const std::string key = take(data, size, keyLength);
    const std::string value = take(data, size, valueLength);
    const std::string_view file(reinterpret_cast<const char*>(data), size);

    std::string result;
    try {
        result = setProfileString(file, section, key, value);
    } catch (const std::invalid_argument&) {
        check(!argumentsValid(section, key, value));
        return 0;
    }
    check(argumentsValid(section, key, value));

    const Encoding encoding = encodingOf(file);
    check(encodingOf(result) == encoding);
    const std::u16string oldUnits = unitsOf(file, encoding);
    const std::u16string newUnits = unitsOf(result, encoding);
    const bool utf16 = encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be;
    if (utf16 && file.size() % 2 == 1)
        check(result.size() % 2 == 1 && result.back() == file.back());

    const std::vector<Line> before = linesOf(oldUnits);
    const std::vector<Line> after = linesOf(newUnits);
    std::u16string newLineEnd = u"\r\n";
    for (const Line& line : before) {
        if (!line.end.empty()) {
            newLineEnd = line.end;
            break;
        }
    }
    check(oldUnits.empty() || before.back().end.empty() == after.back().end.empty());
    checkOnlyOneChange(before, after, newLineEnd);

    std::u16string written;
    check(readBack(after, trim(encoded(section, encoding)), trim(encoded(key, encoding)), written));
    check(written == encoded(value, encoding));

    check(setProfileString(result, section, key, value) == result); // steady
    return 0;
}
