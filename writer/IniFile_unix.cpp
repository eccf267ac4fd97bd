// SPDX-License-Identifier: GPL-3.0-or-later
// The writer without the Windows profile API: the Windows path is resolved through the Wine
// prefix, and the file rewritten the way the profile API would, atomically and under a lock.
#include "AtomicFile.h"
#include "Exception.h"
#include "IniFile.h"
#include "ProfileText.h"
#include "WindowsPath.h"

#include <exception>

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    try {
        atomicfile::rewrite(
            winpath::toLocalPath(fileName_),
            [&](std::string_view old) { return profile::profileChange(old, section, key, value); });
    } catch (const std::exception&) {
        // The file system's refusals, a name Windows refuses, a line break in a value, memory
        // running out: every one is a write that did not happen.
        throw Exception("Impossible d'écrire dans " + fileName_);
    }
}
