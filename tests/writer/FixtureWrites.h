// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTest>

// The golden before/after files of tests/writer/fixtures and the one write that turns each
// "before" into its "after" (there is no "before" for a file the write creates). The Linux writer
// must give the "after" bytes exactly; on Windows the profile API writes, and its tests read the
// same writes back through the API.
namespace writertest {

struct FixtureWrite {
    const char* fixture;
    const char* key;
    const char* value; // UTF-8
    bool oneByteText;  // Windows-1252 text that the ANSI profile API reads as it is
};

inline constexpr FixtureWrite kFixtureWrites[] = {
    {"new_file", "wm", "6", true},
    {"other_keys_kept", "wm", "6", true},
    {"new_key_after_last_entry", "grmode", "2", true},
    {"new_section_at_end", "wm", "6", true},
    {"first_key_of_first_section", "wm", "6", true},
    {"new_key_in_first_section", "grmf", "4", true},
    {"names_case_and_blanks", " Wm ", "6", true},
    {"key_outside_sections", "wm", "6", true},
    {"empty_section", "wm", "6", true},
    {"lf", "grmode", "2", true},
    {"cr_only", "wm", "6", true},
    {"mixed_line_ends", "grmf", "4", true}, // a lone CR before an LF would swallow a line
    {"no_final_newline_key", "grmf", "4", true},
    {"no_final_newline_section", "wm", "6", true},
    {"utf8_bom", "wm", "é", false},
    {"utf16le", "wm", "6", false},
    {"utf16be", "wm", "é€😀", false},
    {"bytes_not_text", "wm", "é€ą", false}, // ą is not in Windows-1252
};

// Adds the columns fixture, section, key, value and one row per write; `oneByteTextOnly` keeps
// the rows whose file and value are plain Windows-1252 text.
inline void addFixtureWriteRows(bool oneByteTextOnly) {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    for (const FixtureWrite& write : kFixtureWrites) {
        if (oneByteTextOnly && !write.oneByteText)
            continue;
        QTest::newRow(write.fixture)
            << QString::fromLatin1(write.fixture) << QStringLiteral("setup")
            << QString::fromUtf8(write.key) << QString::fromUtf8(write.value);
    }
}

} // namespace writertest
