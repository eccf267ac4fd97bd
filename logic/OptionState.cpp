// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionState.h"

ChoiceGroup groupOf(Choice choice) {
    switch (choice) {
    case Choice::RBtn16bit:
    case Choice::RBtn32bit:
        return ChoiceGroup::Edition;
    case Choice::RBDrv1:
    case Choice::RBDrv2:
    case Choice::RBDrv3:
        return ChoiceGroup::Driver;
    case Choice::RBC256:
    case Choice::RBC32K:
    case Choice::RBC16M:
        break;
    }
    return ChoiceGroup::Colours;
}

void OptionState::check(Choice choice) {
    for (std::size_t i = 0; i < kChoiceCount; ++i) {
        const auto other = static_cast<Choice>(i);
        if (groupOf(other) == groupOf(choice))
            at(other).checked = other == choice;
    }
}

void applyDefaults(OptionState& state) {
    state.check(Choice::RBtn32bit);
    state.check(Choice::RBDrv2);
    state.check(Choice::RBC16M);
    state.directory = captions::kDefaultDirectory;
    state.fileName = captions::kDefaultFileName;
}

namespace {

// Enables exactly the colour choices given and disables the others.
void allowColours(OptionState& state, bool c256, bool c32k, bool c16m) {
    state.setEnabled(Choice::RBC256, c256);
    state.setEnabled(Choice::RBC32K, c32k);
    state.setEnabled(Choice::RBC16M, c16m);
}

} // namespace

bool applyAvailabilityRules(OptionState& state) {
    const OptionState before = state;

    // Each test reads the state as the previous step left it, like the rules as designed.
    if (state.isChecked(Choice::RBtn16bit)) {
        state.drv1Caption = captions::kDrv1For16Bit;
        if (state.isChecked(Choice::RBDrv1)) {
            allowColours(state, false, true, false);
            state.check(Choice::RBC32K);
        }
        if (state.isChecked(Choice::RBDrv2)) {
            allowColours(state, true, false, false);
            state.check(Choice::RBC256);
        }
        if (state.isChecked(Choice::RBDrv3)) {
            allowColours(state, true, false, false);
            state.check(Choice::RBC256);
        }
    }
    if (state.isChecked(Choice::RBtn32bit)) {
        state.drv1Caption = captions::kDrv1For32Bit;
        if (state.isChecked(Choice::RBDrv1)) {
            allowColours(state, true, false, false);
            state.check(Choice::RBC256);
        }
        if (state.isChecked(Choice::RBDrv2))
            allowColours(state, true, true, true); // the user's colour choice stays
        if (state.isChecked(Choice::RBDrv3)) {
            allowColours(state, true, false, false);
            state.check(Choice::RBC256);
        }
    }
    return !(state == before);
}
