// SPDX-License-Identifier: GPL-3.0-or-later
// CrossOver keeps each bottle in a folder of ~/.cxoffice, named as the user named the bottle, with
// its settings in cxbottle.conf beside the prefix's own files.
#include "Candidates.h"
#include "Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace prefixes {

namespace {

bool isBottle(HeldFolders& folders, const std::string& folder) {
    const int fd = folders.open(folder + "/cxbottle.conf", O_PATH);
    if (fd < 0)
        return false;
    struct stat info {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    return regular;
}

} // namespace

void findCrossOverPrefixes(const UserDirectories& user, HeldFolders& folders, Candidates& found) {
    const std::string bottles = user.home + "/.cxoffice";
    for (const files::Entry& entry : folders.list(bottles).value_or(files::Entries())) {
        const std::string root = bottles + "/" + entry.name;
        if (isBottle(folders, root))
            found.push_back({Manager::CrossOver, entry.name, root});
    }
}

} // namespace prefixes
