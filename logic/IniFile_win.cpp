// SPDX-License-Identifier: GPL-3.0-or-later
// The writer on Windows: the system's profile API does the work.
#include "Exception.h"
#include "IniFile.h"

#include <vector>
#include <windows.h>

namespace {

// UTF-8 to the ANSI code page, through UTF-16; characters the code page lacks become '?'.
std::string toAnsi(const std::string& utf8) {
    const int size = static_cast<int>(utf8.size());
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::vector<wchar_t> wide(static_cast<std::size_t>(wideLength) + 1);
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), wideLength);
    const int ansiLength =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(ansiLength), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, ansi.data(), ansiLength, nullptr,
                        nullptr);
    return ansi;
}

} // namespace

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    if (!WritePrivateProfileStringA(toAnsi(section).c_str(), toAnsi(key).c_str(),
                                    toAnsi(value).c_str(), toAnsi(fileName_).c_str())) {
        throw Exception("Impossible d'écrire dans " + fileName_);
    }
}
