// SPDX-License-Identifier: GPL-3.0-or-later
// For any bytes, the JSON reader returns without a fault, and an object or array it accepts is
// refused once its closing bracket is cut off: a half-written file is never taken whole.
#include "Json.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool condition, int line = __builtin_LINE()) {
    if (!condition) {
        std::fprintf(stderr, "json_fuzz.cpp:%d: check failed\n", line);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t objects = 0;
    const bool whole =
        prefixes::visitJsonObjects(text, [&objects](const prefixes::JsonStrings&) { ++objects; });
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (!whole || first == std::string_view::npos || (text[first] != '{' && text[first] != '['))
        return 0;
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    check(text[last] == (text[first] == '{' ? '}' : ']'));
    check(!prefixes::visitJsonObjects(text.substr(0, last), [](const prefixes::JsonStrings&) {}));
    return 0;
}
