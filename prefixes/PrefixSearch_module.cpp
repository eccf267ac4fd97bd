// SPDX-License-Identifier: GPL-3.0-or-later
// The Debian package ships the search as a module beside the program (its run path leads to
// it), loaded at the first search.
#include "PrefixSearch.h"
#include "SearchModuleLoader.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <stdexcept>

namespace prefixes {

const SearchModuleEntry* loadSearchModule(const char* file, std::string& why) {
    void* module = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* error = dlerror();
        why = error != nullptr ? error : file;
        return nullptr;
    }
    using EntryFunction = const SearchModuleEntry* (*)();
    const auto entryOf = reinterpret_cast<EntryFunction>(dlsym(module, kSearchModuleSymbol));
    const SearchModuleEntry* entry = entryOf != nullptr ? entryOf() : nullptr;
    if (entry == nullptr || entry->release == nullptr || entry->find == nullptr) {
        why = std::string(file) + ": no search entry";
    } else if (std::strcmp(entry->release, kSearchModuleRelease) != 0) {
        why = std::string(file) + ": built for release " + entry->release + ", not " +
              kSearchModuleRelease;
    } else {
        return entry;
    }
    dlclose(module);
    return nullptr;
}

std::vector<WinePrefix> searchWinePrefixes(const UserDirectories& user,
                                           const std::string& settingsFileName) {
    // Loaded once; a module that could not be loaded is tried again at the next search (a
    // package being upgraded meanwhile).
    static std::mutex mutex;
    static const SearchModuleEntry* entry = nullptr;
    const SearchModuleEntry* found = nullptr;
    {
        const std::lock_guard lock(mutex);
        if (entry == nullptr) {
            std::string why;
            entry = loadSearchModule(kSearchModuleFile, why);
            if (entry == nullptr)
                std::fprintf(stderr, "velandor: %s\n", why.c_str());
        }
        found = entry;
    }
    if (found == nullptr)
        throw std::runtime_error("La recherche des préfixes Wine n'a pas pu être chargée : "
                                 "réinstallez Velandor.");
    return found->find(user, settingsFileName);
}

} // namespace prefixes
