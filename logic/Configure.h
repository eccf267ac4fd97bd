// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OptionState.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What the Configurer button does with a selection: which keys go to the settings file, in
// which order, and which confirmation the user reads afterwards.

namespace configure {

inline constexpr const char* kSection = "setup";

struct ProfileWrite {
    std::string section;
    std::string key;
    std::string value;
    bool operator==(const ProfileWrite&) const = default;
};

struct Plan {
    std::vector<ProfileWrite> writes;  // in the order they are made
    std::vector<std::string> messages; // information boxes shown once every write succeeded
};

// The settings path: the directory, one backslash, the file name, joined as typed (a directory
// that already ends in a backslash gives two; the writer skips the empty name).
std::string settingsPath(std::string_view directory, std::string_view fileName);

// The writes and confirmation of each edition. The colour choice matters only in 32 bits with
// the standard driver.
Plan planFor16Bit(const OptionState& state);
Plan planFor32Bit(const OptionState& state);

// Shown instead of any confirmation when a write fails.
extern const std::string kErrorMessage;

struct PlanSinks {
    std::function<void(const ProfileWrite&)> write; // throws Exception when the write fails
    std::function<void(const std::string&)> inform; // an information box
    std::function<void(const std::string&)> fail;   // the error box
};

// Makes the plan's writes in order, then shows its messages. The first write that throws
// Exception abandons the rest: no further key, no confirmation, the error box instead. Keys
// written before it stay. Any other exception passes through.
void run(const Plan& plan, const PlanSinks& sinks);

} // namespace configure
