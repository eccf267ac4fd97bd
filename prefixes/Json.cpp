// SPDX-License-Identifier: GPL-3.0-or-later
// A small strict JSON reader for the managers' lists of games, which run to megabytes (Heroic's
// store caches hold every game of the account with its description): a tree of nodes costs
// several times the text, and a YAML reader reads JSON a hundred times slower.
#include "Json.h"

#include <cstdint>

namespace prefixes {

namespace {

// Real files nest a handful of levels; a recursive reader must not follow a deeper one down the
// stack.
constexpr int kMaxDepth = 64;

class Reader {
public:
    Reader(std::string_view text, const std::function<void(const JsonStrings&)>& visit)
        : text_(text), visit_(visit) {}

    bool document() {
        if (!value(0))
            return false;
        blanks();
        return at_ == text_.size();
    }

private:
    void blanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }

    bool take(char c) {
        blanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    bool value(int depth, std::string* text = nullptr, bool* isString = nullptr) {
        blanks();
        if (at_ >= text_.size() || depth > kMaxDepth)
            return false;
        switch (text_[at_]) {
        case '{':
            return object(depth);
        case '[':
            return array(depth);
        case '"': {
            std::string ignored;
            if (isString != nullptr)
                *isString = true;
            return string(text != nullptr ? *text : ignored);
        }
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        default:
            return number();
        }
    }

    bool object(int depth) {
        ++at_; // {
        JsonStrings members;
        if (take('}')) {
            visit_(members);
            return true;
        }
        do {
            std::string key;
            blanks();
            if (at_ >= text_.size() || text_[at_] != '"' || !string(key) || !take(':'))
                return false;
            std::string text;
            bool isString = false;
            if (!value(depth + 1, &text, &isString))
                return false;
            if (isString)
                members.emplace_back(std::move(key), std::move(text));
        } while (take(','));
        if (!take('}'))
            return false;
        visit_(members);
        return true;
    }

    bool array(int depth) {
        ++at_; // [
        if (take(']'))
            return true;
        do {
            if (!value(depth + 1))
                return false;
        } while (take(','));
        return take(']');
    }

    bool word(std::string_view word) {
        if (text_.substr(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    bool digits() {
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
            ++at_;
        return at_ > start;
    }

    bool number() {
        if (at_ < text_.size() && text_[at_] == '-')
            ++at_;
        if (at_ < text_.size() && text_[at_] == '0')
            ++at_;
        else if (!digits())
            return false;
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            if (!digits())
                return false;
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-'))
                ++at_;
            if (!digits())
                return false;
        }
        return true;
    }

    bool hex4(std::uint32_t& code) {
        if (text_.size() - at_ < 4)
            return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return false;
            code = code << 4 | static_cast<std::uint32_t>(digit);
        }
        return true;
    }

    static void appendUtf8(std::string& out, std::uint32_t code) {
        auto byte = [&out](std::uint32_t value) {
            out += static_cast<char>(value);
        };
        if (code < 0x80) {
            byte(code);
        } else if (code < 0x800) {
            byte(0xC0 | code >> 6);
            byte(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            byte(0xE0 | code >> 12);
            byte(0x80 | (code >> 6 & 0x3F));
            byte(0x80 | (code & 0x3F));
        } else {
            byte(0xF0 | code >> 18);
            byte(0x80 | (code >> 12 & 0x3F));
            byte(0x80 | (code >> 6 & 0x3F));
            byte(0x80 | (code & 0x3F));
        }
    }

    // A \u escape, and the low half that follows a high surrogate; a lone half stands as U+FFFD.
    bool unicodeEscape(std::string& out) {
        std::uint32_t code = 0;
        if (!hex4(code))
            return false;
        if (code >= 0xD800 && code < 0xDC00 && text_.substr(at_, 2) == "\\u") {
            const std::size_t back = at_;
            at_ += 2;
            std::uint32_t low = 0;
            if (!hex4(low))
                return false;
            if (low >= 0xDC00 && low < 0xE000)
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            else
                at_ = back; // the next escape stands alone
        }
        appendUtf8(out, code >= 0xD800 && code < 0xE000 ? 0xFFFD : code);
        return true;
    }

    bool string(std::string& out) {
        ++at_; // "
        for (;;) {
            const std::size_t plain = text_.find_first_of("\"\\", at_);
            if (plain == std::string_view::npos)
                return false;
            for (std::size_t i = at_; i < plain; ++i)
                if (static_cast<unsigned char>(text_[i]) < 0x20)
                    return false; // a control character must be escaped
            out.append(text_.substr(at_, plain - at_));
            at_ = plain + 1;
            if (text_[plain] == '"')
                return true;
            if (at_ >= text_.size())
                return false;
            const char escape = text_[at_++];
            switch (escape) {
            case '"':
            case '\\':
            case '/':
                out += escape;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u':
                if (!unicodeEscape(out))
                    return false;
                break;
            default:
                return false;
            }
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    const std::function<void(const JsonStrings&)>& visit_;
};

} // namespace

const std::string* jsonString(const JsonStrings& members, std::string_view name) {
    for (const auto& [key, value] : members)
        if (key == name)
            return &value;
    return nullptr;
}

bool visitJsonObjects(std::string_view text, const std::function<void(const JsonStrings&)>& visit) {
    return Reader(text, visit).document();
}

} // namespace prefixes
