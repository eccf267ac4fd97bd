// SPDX-License-Identifier: GPL-3.0-or-later
#include "Vdf.h"

#include "AsciiCase.h"

#include <cstddef>

namespace prefixes {

namespace {

// Steam's own files nest a handful of levels; a deeper file is damaged or hostile, and a
// recursive reader must not follow it down the stack.
constexpr int kMaxDepth = 32;

enum class TokenKind { String, Open, Close, Condition, End, Error };

struct Token {
    TokenKind kind;
    std::string text;
};

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    Token next() {
        skipBlanksAndComments();
        if (pos_ >= text_.size())
            return {TokenKind::End, {}};
        const char c = text_[pos_];
        if (c == '{') {
            ++pos_;
            return {TokenKind::Open, {}};
        }
        if (c == '}') {
            ++pos_;
            return {TokenKind::Close, {}};
        }
        if (c == '"')
            return quoted();
        if (c == '[')
            return condition();
        return bare();
    }

private:
    void skipBlanksAndComments() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                ++pos_;
            else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/')
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
            else
                break;
        }
    }

    // A quoted string with the escapes Steam writes (\\, \", \n, \t); any other backslash
    // stays as it is.
    Token quoted() {
        std::string out;
        ++pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"')
                return {TokenKind::String, std::move(out)};
            if (c == '\\' && pos_ < text_.size()) {
                const char e = text_[pos_];
                if (e == '\\' || e == '"') {
                    out += e;
                    ++pos_;
                    continue;
                }
                if (e == 'n' || e == 't') {
                    out += e == 'n' ? '\n' : '\t';
                    ++pos_;
                    continue;
                }
            }
            out += c;
        }
        return {TokenKind::Error, {}}; // unterminated: the file was cut short
    }

    // A platform condition such as [$WIN32] after a key or value.
    Token condition() {
        const std::size_t close = text_.find(']', pos_);
        if (close == std::string_view::npos)
            return {TokenKind::Error, {}};
        std::string inside(text_.substr(pos_ + 1, close - pos_ - 1));
        pos_ = close + 1;
        return {TokenKind::Condition, std::move(inside)};
    }

    Token bare() {
        const std::size_t start = pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '{' || c == '}' || c == '"')
                break;
            ++pos_;
        }
        return {TokenKind::String, std::string(text_.substr(start, pos_ - start))};
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

class Parser {
public:
    explicit Parser(std::string_view text) : reader_(text) { advance(); }

    std::optional<VdfEntry> document() {
        if (current_.kind != TokenKind::String)
            return std::nullopt;
        std::string key = std::move(current_.text);
        advance();
        skipCondition();
        if (current_.kind != TokenKind::Open)
            return std::nullopt;
        advance();
        VdfNode root;
        if (!block(root, 1))
            return std::nullopt;
        // Anything but the end after the root block means the file is not what it claims.
        if (current_.kind != TokenKind::End)
            return std::nullopt;
        return VdfEntry{std::move(key), std::move(root)};
    }

private:
    void advance() { current_ = reader_.next(); }
    void skipCondition() {
        if (current_.kind == TokenKind::Condition)
            advance();
    }

    // Reads children up to and including the closing brace.
    bool block(VdfNode& node, int depth) {
        if (depth > kMaxDepth)
            return false;
        node.isBlock = true;
        while (true) {
            if (current_.kind == TokenKind::Close) {
                advance();
                return true;
            }
            if (current_.kind != TokenKind::String)
                return false;
            std::string key = std::move(current_.text);
            advance();
            skipCondition();
            VdfNode child;
            if (current_.kind == TokenKind::String) {
                child.value = std::move(current_.text);
                advance();
            } else if (current_.kind == TokenKind::Open) {
                advance();
                if (!block(child, depth + 1))
                    return false;
            } else {
                return false;
            }
            skipCondition();
            node.children.push_back({std::move(key), std::move(child)});
        }
    }

    Reader reader_;
    Token current_{TokenKind::End, {}};
};

} // namespace

const VdfNode* VdfNode::child(std::string_view name) const {
    for (const auto& [key, node] : children)
        if (ascii::equalNoCase(key, name))
            return &node;
    return nullptr;
}

std::optional<std::string> VdfNode::text(std::string_view name) const {
    const VdfNode* node = child(name);
    if (node == nullptr || node->isBlock)
        return std::nullopt;
    return node->value;
}

std::optional<VdfEntry> parseVdf(std::string_view text) {
    return Parser(text).document();
}

} // namespace prefixes
