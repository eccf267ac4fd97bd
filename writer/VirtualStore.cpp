// SPDX-License-Identifier: GPL-3.0-or-later
#include "VirtualStore.h"

#include "PathNames.h"

#include <algorithm>

namespace virtualstore {

namespace {

using pathnames::isSeparator;
using pathnames::namesOf;
using pathnames::sameName;
using pathnames::startsWithDrive;

// `names` lies strictly inside the directory `directory` (a file or folder below it).
bool isInside(const std::vector<std::string_view>& names, std::string_view directory) {
    if (!startsWithDrive(directory))
        return false;
    const auto top = namesOf(directory);
    return names.size() > top.size() && std::equal(top.begin(), top.end(), names.begin(), sameName);
}

} // namespace

std::optional<std::string> copyPath(std::string_view fullPath,
                                    const std::vector<std::string>& namespaces,
                                    std::string_view localAppData) {
    if (!startsWithDrive(fullPath) || localAppData.empty())
        return std::nullopt;
    const auto names = namesOf(fullPath);
    const bool inside = std::any_of(namespaces.begin(), namespaces.end(),
                                    [&](const std::string& top) { return isInside(names, top); });
    if (!inside)
        return std::nullopt;
    std::string copy(localAppData);
    while (!copy.empty() && isSeparator(copy.back()))
        copy.pop_back();
    copy += "\\VirtualStore";
    for (auto name = names.begin() + 1; name != names.end(); ++name)
        (copy += '\\') += *name;
    return copy;
}

Plan plan(const Facts& facts) {
    const bool copyIsRead = facts.virtualised && !facts.readByOtvdm;
    switch (facts.real) {
    case RealWrite::Written:
        return {.ok = true,
                .writeCopy = copyIsRead && facts.copyExists,
                .seedCopy = false,
                .grantUsers = facts.elevated && facts.virtualised && !facts.usersMayWrite};
    case RealWrite::Refused:
        if (!copyIsRead)
            return {};
        return {.ok = true,
                .writeCopy = true,
                .seedCopy = !facts.copyExists && facts.realExists,
                .grantUsers = false};
    case RealWrite::Failed:
        break;
    }
    return {};
}

} // namespace virtualstore
