// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string>

// The choices the user makes in the main window, and the rules that keep them consistent.
// Held without any widget so that the rules can be read and tested on their own; the main
// window mirrors this state in its controls and applies only what a rule really changed.

enum class Choice : std::size_t {
    RBtn16bit, // edition
    RBtn32bit,
    RBDrv1, // driver: the edition's own (Quorbel in 16 bits, DirectDraw in 32 bits)
    RBDrv2, // standard Windows
    RBDrv3, // Microsoft WinG
    RBC256, // colours
    RBC32K,
    RBC16M,
};
inline constexpr std::size_t kChoiceCount = 8;

enum class ChoiceGroup { Edition, Driver, Colours };
ChoiceGroup groupOf(Choice choice);

struct ChoiceState {
    bool checked = false;
    bool enabled = true;
    bool operator==(const ChoiceState&) const = default;
};

namespace captions {
inline constexpr const char* kDrv1For16Bit = "Quorbel";
inline constexpr const char* kDrv1For32Bit = "DirectDraw";
inline constexpr const char* kDefaultDirectory = "C:\\Windows";
inline constexpr const char* kDefaultFileName = "Quorbel.ini";
} // namespace captions

class OptionState {
public:
    bool isChecked(Choice choice) const { return at(choice).checked; }
    bool isEnabled(Choice choice) const { return at(choice).enabled; }

    // Checks `choice` and unchecks the others of its group, enabled or not.
    void check(Choice choice);
    void setEnabled(Choice choice, bool enabled) { at(choice).enabled = enabled; }

    std::string drv1Caption;
    std::string directory; // text of the directory field
    std::string fileName;  // text of the file-name field

    bool operator==(const OptionState&) const = default;

private:
    ChoiceState& at(Choice choice) { return choices_[static_cast<std::size_t>(choice)]; }
    const ChoiceState& at(Choice choice) const {
        return choices_[static_cast<std::size_t>(choice)];
    }

    std::array<ChoiceState, kChoiceCount> choices_{};
};

// What the Défaut button does: 32 bits, standard driver, 16 million colours, default path.
// Enabled flags are left for the next run of the rules.
void applyDefaults(OptionState& state);

// One run of the availability rules: relabels the first driver and enables (and if need be
// checks) the colours that the edition and driver allow. Returns whether anything changed, so
// that steady runs can be recognised as such.
bool applyAvailabilityRules(OptionState& state);
