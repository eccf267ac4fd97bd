// SPDX-License-Identifier: GPL-3.0-or-later
#include "Configure.h"

#include "Exception.h"

namespace configure {

namespace {

const std::string kConfigured =
    "Le gestionnaire graphique de Quorbel est configuré pour fonctionner avec les applications ";

const std::string kM1 = kConfigured + "16 bits et avec le driver Quorbel en 32 768 couleurs.";
const std::string kM2 = kConfigured + "16 bits et avec le driver Windows Standard en 256 couleurs.";
const std::string kM3 = kConfigured + "16 bits et avec le driver Microsoft WinG en 256 couleurs.";
const std::string kM4 = kConfigured + "32 bits et avec le driver DirectDraw en 256 couleurs.";
const std::string kM5 = kConfigured + "32 bits et avec le driver Windows Standard en 256 couleurs.";
const std::string kM6 =
    kConfigured + "32 bits et avec le driver Windows Standard en 32 768 couleurs.";
const std::string kM7 =
    kConfigured + "32 bits et avec le driver Windows Standard en 16 millions de couleurs.";
const std::string kM8 = kConfigured + "32 bits et avec le driver Microsoft WinG en 256 couleurs.";

void write(Plan& plan, const char* key, const char* value) {
    plan.writes.push_back({kSection, key, value});
}

} // namespace

const std::string kErrorMessage =
    "Impossible de travailler sur le fichier indiqué. Vérifiez que les noms de répertoire et de "
    "fichier destination soient valides et que le répertoire indiqué existe sur votre disque dur.";

std::string settingsPath(std::string_view directory, std::string_view fileName) {
    std::string path(directory);
    path += '\\';
    path += fileName;
    return path;
}

// Separate tests in a fixed order, as the driver and colour groups are read once per test.
Plan planFor16Bit(const OptionState& state) {
    Plan plan;
    write(plan, "wm", "134");
    write(plan, "grmf", "4");
    if (state.isChecked(Choice::RBDrv1))
        write(plan, "grmode", "0");
    if (state.isChecked(Choice::RBDrv2))
        write(plan, "grmode", "1");
    if (state.isChecked(Choice::RBDrv3))
        write(plan, "grmode", "2");

    if (state.isChecked(Choice::RBDrv1))
        plan.messages.push_back(kM1);
    if (state.isChecked(Choice::RBDrv2))
        plan.messages.push_back(kM2);
    if (state.isChecked(Choice::RBDrv3))
        plan.messages.push_back(kM3);
    return plan;
}

Plan planFor32Bit(const OptionState& state) {
    Plan plan;
    write(plan, "wm", "6");
    if (state.isChecked(Choice::RBDrv1)) {
        write(plan, "grmode", "1");
        write(plan, "grmf", "4");
        plan.messages.push_back(kM4);
    }
    if (state.isChecked(Choice::RBDrv2)) {
        write(plan, "grmode", "2");
        if (state.isChecked(Choice::RBC256))
            write(plan, "grmf", "3");
        if (state.isChecked(Choice::RBC32K))
            write(plan, "grmf", "6");
        if (state.isChecked(Choice::RBC16M))
            write(plan, "grmf", "4");
        if (state.isChecked(Choice::RBC256))
            plan.messages.push_back(kM5);
        if (state.isChecked(Choice::RBC32K))
            plan.messages.push_back(kM6);
        if (state.isChecked(Choice::RBC16M))
            plan.messages.push_back(kM7);
    }
    if (state.isChecked(Choice::RBDrv3)) {
        write(plan, "grmode", "2");
        write(plan, "grmf", "67");
        plan.messages.push_back(kM8);
    }
    return plan;
}

void run(const Plan& plan, const PlanSinks& sinks) {
    try {
        for (const ProfileWrite& w : plan.writes)
            sinks.write(w);
        for (const std::string& message : plan.messages)
            sinks.inform(message);
    } catch (const Exception&) {
        sinks.fail(kErrorMessage);
    }
}

} // namespace configure
