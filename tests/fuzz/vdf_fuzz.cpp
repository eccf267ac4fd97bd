// SPDX-License-Identifier: GPL-3.0-or-later
// For any bytes, Steam's VDF reader returns or refuses without a fault, and what it reads it
// reads again the same once written back out in Steam's own quoted form.
#include "Vdf.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition, int line = __builtin_LINE()) {
    if (!condition) {
        std::fprintf(stderr, "vdf_fuzz.cpp:%d: check failed\n", line);
        std::abort();
    }
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

void write(const prefixes::VdfNode& node, std::string& out) {
    out += "{\n";
    for (const auto& [key, child] : node.children) {
        out += quoted(key);
        if (child.isBlock)
            write(child, out);
        else
            out += " " + quoted(child.value) + "\n";
    }
    out += "}\n";
}

bool same(const prefixes::VdfNode& a, const prefixes::VdfNode& b) {
    if (a.isBlock != b.isBlock || a.value != b.value || a.children.size() != b.children.size())
        return false;
    for (std::size_t i = 0; i < a.children.size(); ++i)
        if (a.children[i].key != b.children[i].key || !same(a.children[i].node, b.children[i].node))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto document = prefixes::parseVdf(text);
    if (!document)
        return 0;
    check(document->node.isBlock);
    std::string again = quoted(document->key);
    write(document->node, again);
    const auto reread = prefixes::parseVdf(again);
    check(reread.has_value());
    check(reread->key == document->key);
    check(same(reread->node, document->node));
    return 0;
}
