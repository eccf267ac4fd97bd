// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileText.h"

#include "AsciiCase.h"
#include "TextEncoding.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace profile {
namespace {

template <typename Unit> using Text = std::basic_string_view<Unit>;

template <typename Unit> bool isBlank(Unit c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

template <typename Unit> Text<Unit> trimmed(Text<Unit> text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

template <typename Unit> bool sameName(Text<Unit> a, Text<Unit> b) {
    return ascii::equalNoCase<Unit>(a, b);
}

// One line of the file: its text is [begin, end), its line end [end, next).
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
};

template <typename Unit> std::size_t lineEndFrom(Text<Unit> text, std::size_t begin) {
    std::size_t end = begin;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    return end;
}

// Bytes are searched with memchr, many times faster on large files; in windows, so that a file
// with only one kind of line end is not searched to its end for the other at every line.
template <> std::size_t lineEndFrom<char>(Text<char> text, std::size_t begin) {
    constexpr std::size_t kWindow = 512;
    for (std::size_t at = begin; at < text.size(); at += kWindow) {
        const char* start = text.data() + at;
        const std::size_t length = std::min(kWindow, text.size() - at);
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', length));
        const std::size_t beforeLf = lf != nullptr ? static_cast<std::size_t>(lf - start) : length;
        if (const auto* cr = static_cast<const char*>(std::memchr(start, '\r', beforeLf)))
            return at + static_cast<std::size_t>(cr - start);
        if (lf != nullptr)
            return at + beforeLf;
    }
    return text.size();
}

template <typename Unit> Line lineAt(Text<Unit> text, std::size_t begin) {
    const std::size_t end = lineEndFrom(text, begin);
    std::size_t next = end;
    if (next < text.size()) {
        const bool crlf = text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n';
        next += crlf ? 2u : 1u;
    }
    return {begin, end, next};
}

// The line end of lines added at the end: the file's first one, CRLF when it has none.
template <typename Unit> std::basic_string<Unit> lineEndOf(Text<Unit> text) {
    const Line first = lineAt(text, 0);
    if (first.end == first.next)
        return {'\r', '\n'};
    return std::basic_string<Unit>(text.substr(first.end, first.next - first.end));
}

// The start of the next line at or after `from` whose first non-blank unit is '[': the only lines
// that matter before the section is found. Bytes are searched for '[' with memchr; a '[' counts
// when nothing but blanks stands between it and the line end before it.
template <typename Unit> std::size_t nextBracketLine(Text<Unit> text, std::size_t from) {
    for (std::size_t at = from; at < text.size(); ++at) {
        if constexpr (std::is_same_v<Unit, char>) {
            const auto* found =
                static_cast<const char*>(std::memchr(text.data() + at, '[', text.size() - at));
            if (found == nullptr)
                return text.size();
            at = static_cast<std::size_t>(found - text.data());
        } else if (text[at] != '[') {
            continue;
        }
        std::size_t start = at;
        while (start > from && isBlank(text[start - 1]))
            --start;
        if (start == from || text[start - 1] == '\r' || text[start - 1] == '\n')
            return start;
    }
    return text.size();
}

// A change in the file's own units: [begin, end) replaced by `replacement`.
template <typename Unit> struct UnitSplice {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::basic_string<Unit> replacement;
};

template <typename Unit> struct Request {
    std::basic_string<Unit> section;
    std::basic_string<Unit> key;
    std::basic_string<Unit> value;
};

template <typename Unit> UnitSplice<Unit> setInText(Text<Unit> text, const Request<Unit>& r) {
    const Text<Unit> section = r.section;
    const Text<Unit> key = r.key;
    auto entry = [&] {
        std::basic_string<Unit> line = r.key;
        line += '=';
        return line + r.value;
    };

    bool inSection = false;
    Line lastOfSection; // the header, then each entry of the section
    for (std::size_t pos = 0; pos < text.size();) {
        if (!inSection) {
            pos = nextBracketLine(text, pos);
            if (pos == text.size())
                break;
        }
        const Line line = lineAt(text, pos);
        pos = line.next;
        const Text<Unit> content = text.substr(line.begin, line.end - line.begin);
        const Text<Unit> stripped = trimmed(content);
        if (stripped.empty())
            continue;
        // A section header runs from '[' to the last ']' of its line.
        if (stripped.front() == '[') {
            const auto close = stripped.rfind(static_cast<Unit>(']'));
            if (close != Text<Unit>::npos) {
                if (inSection)
                    break; // only the first matching section counts
                inSection = sameName(trimmed(stripped.substr(1, close - 1)), section);
                lastOfSection = line;
                continue;
            }
        }
        if (!inSection)
            continue;
        lastOfSection = line;
        const auto equals = content.find(static_cast<Unit>('='));
        if (!sameName(trimmed(content.substr(0, equals)), key))
            continue;
        // The key's spelling and everything up to the '=' stay; the rest of the line is the value.
        if (equals == Text<Unit>::npos) {
            std::basic_string<Unit> middle(1, '=');
            middle += r.value;
            return {line.end, line.end, middle};
        }
        return {line.begin + equals + 1, line.end, r.value};
    }

    const std::basic_string<Unit> eol = lineEndOf(text);
    if (inSection) {
        if (lastOfSection.end == lastOfSection.next) // last line of a file without final newline
            return {text.size(), text.size(), eol + entry()};
        // The line before decides the new line's end: a lone CR put before an LF would read
        // as one CRLF and swallow a line.
        const Text<Unit> before =
            text.substr(lastOfSection.end, lastOfSection.next - lastOfSection.end);
        return {lastOfSection.next, lastOfSection.next, entry().append(before)};
    }

    std::basic_string<Unit> added;
    const bool endsWithLineEnd = text.empty() || text.back() == '\r' || text.back() == '\n';
    if (!endsWithLineEnd)
        added += eol;
    added += '[';
    added += r.section;
    added += ']';
    added += eol;
    added += entry();
    if (endsWithLineEnd)
        added += eol; // a file that ended without a line end keeps doing so
    return {text.size(), text.size(), added};
}

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

struct Arguments {
    std::string_view section;
    std::string_view key;
    std::string_view value;
};

// Names are trimmed as Windows does. Arguments that would change the file's structure instead
// of one value (a line break, a key that would read as a section or a different key, an empty
// name) are refused.
Arguments checked(std::string_view section, std::string_view key, std::string_view value) {
    Arguments a{trimmed(section), trimmed(key), value};
    if (a.section.empty() || a.key.empty() || hasLineBreak(a.section) || hasLineBreak(a.key) ||
        hasLineBreak(a.value) || a.key.front() == '[' || a.key.find('=') != std::string_view::npos)
        throw std::invalid_argument("profile: section, key or value cannot be written");
    return a;
}

Splice setInUtf16(std::string_view file, bool bigEndian, const Arguments& a) {
    const std::size_t bodyBytes = (file.size() - 2) / 2 * 2;
    std::u16string units(bodyBytes / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto first = static_cast<unsigned char>(file[2 + 2 * i]);
        const auto second = static_cast<unsigned char>(file[3 + 2 * i]);
        units[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    const Request<char16_t> request{encoding::utf8ToUtf16(a.section), encoding::utf8ToUtf16(a.key),
                                    encoding::utf8ToUtf16(a.value)};
    const UnitSplice<char16_t> change = setInText<char16_t>(units, request);

    // Units after the byte order mark; an odd last byte stays last.
    Splice bytes{2 + 2 * change.begin, 2 + 2 * change.end, {}};
    bytes.replacement.reserve(2 * change.replacement.size());
    for (const char16_t unit : change.replacement) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes.replacement += bigEndian ? high : low;
        bytes.replacement += bigEndian ? low : high;
    }
    return bytes;
}

// A change of a file of bytes, whose text starts `offset` bytes in (after its byte order mark).
Splice setInBytes(std::string_view text, std::size_t offset, const Request<char>& request) {
    UnitSplice<char> change = setInText<char>(text, request);
    return {offset + change.begin, offset + change.end, std::move(change.replacement)};
}

} // namespace

Splice profileChange(std::string_view file, std::string_view section, std::string_view key,
                     std::string_view value) {
    const Arguments a = checked(section, key, value);
    if (file.starts_with("\xFF\xFE") || file.starts_with("\xFE\xFF"))
        return setInUtf16(file, file[0] == '\xFE', a);
    if (file.starts_with("\xEF\xBB\xBF")) {
        const Request<char> request{encoding::sanitizeUtf8(a.section),
                                    encoding::sanitizeUtf8(a.key), encoding::sanitizeUtf8(a.value)};
        return setInBytes(file.substr(3), 3, request);
    }
    const Request<char> request{encoding::utf8ToWindows1252(a.section),
                                encoding::utf8ToWindows1252(a.key),
                                encoding::utf8ToWindows1252(a.value)};
    return setInBytes(file, 0, request);
}

} // namespace profile
