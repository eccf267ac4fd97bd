// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>

// Writer for a Windows profile (INI) file. It keeps only the file name; every WriteString goes
// to the disk before it returns, so there is nothing to flush or close.
//
// The name is a Windows path ("C:\Windows\Quorbel.ini"). On Windows the profile API does the
// work; elsewhere the drive is looked up in the Wine prefix and the file is rewritten the way
// the profile API would, keeping every byte that the write does not have to change.
class TIniFile {
public:
    explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

    // Sets `key` to `value` in `section` (all UTF-8), creating the file, the section or the key
    // as needed. Throws Exception("Impossible d'écrire dans " + file name) when it cannot.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);

private:
    std::string fileName_;
};
