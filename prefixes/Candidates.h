// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Reachability.h"
#include "WinePrefixes.h"

#include <string>
#include <vector>

namespace prefixes {

// A prefix a manager's files name, before the search checks that it is one.
struct Candidate {
    Manager manager;
    std::string name;
    std::string root; // the prefix's own directory, the one that holds drive_c and system.reg
};
using Candidates = std::vector<Candidate>;

// Each manager's part of the search: adds the prefixes its files name. Those whose files may
// lead away from the home directory (Steam's libraries, Bottles' own folder) look there only
// where the place answers.
void findPlainWinePrefixes(const UserDirectories& user, Candidates& found);
void findSteamPrefixes(const UserDirectories& user, Reachability& reach, Candidates& found);
void findLutrisPrefixes(const UserDirectories& user, Candidates& found);
void findBottlesPrefixes(const UserDirectories& user, Reachability& reach, Candidates& found);
void findHeroicPrefixes(const UserDirectories& user, Candidates& found);
void findPlayOnLinuxPrefixes(const UserDirectories& user, Candidates& found);

} // namespace prefixes
