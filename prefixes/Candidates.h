// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Files.h"
#include "HeldFolders.h"
#include "WinePrefixes.h"

#include <string>
#include <vector>

namespace prefixes {

// A prefix a manager's files name, before the search checks that it is one.
struct Candidate {
    Manager manager;
    std::string name;
    std::string root; // the prefix's own directory, the one that holds drive_c and system.reg
    // A manager's rows come in groups, the lower first, each in the order of names.
    unsigned group = 0;
};
using Candidates = std::vector<Candidate>;

// For a manager that keeps one prefix per folder of `parent`: each of them, named as its folder.
inline void addEachFolderOf(const std::string& parent, Manager manager, HeldFolders& folders,
                            Candidates& found) {
    for (const files::Entry& entry : folders.list(parent).value_or(files::Entries()))
        found.push_back({manager, entry.name, parent + "/" + entry.name});
}

// Each manager's part of the search: adds the prefixes its files name. Each folder it reads is
// looked at through `folders`, only where it answers: any of them may be a link to a share, or lie
// on one.
void findPlainWinePrefixes(const UserDirectories& user, HeldFolders& folders, Candidates& found);
void findSteamPrefixes(const UserDirectories& user, HeldFolders& folders, Candidates& found);
void findLutrisPrefixes(const UserDirectories& user, HeldFolders& folders, Candidates& found);
void findBottlesPrefixes(const UserDirectories& user, HeldFolders& folders, Candidates& found);
void findHeroicPrefixes(const UserDirectories& user, HeldFolders& folders, Candidates& found);
void findPlayOnLinuxPrefixes(const UserDirectories& user, HeldFolders& folders, Candidates& found);
void findFaugusPrefixes(const UserDirectories& user, HeldFolders& folders, Candidates& found);
void findUmuPrefixes(const UserDirectories& user, HeldFolders& folders, Candidates& found);
void findPortProtonPrefixes(const UserDirectories& user, HeldFolders& folders, Candidates& found);
void findCrossOverPrefixes(const UserDirectories& user, HeldFolders& folders, Candidates& found);

} // namespace prefixes
