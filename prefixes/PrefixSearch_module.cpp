// SPDX-License-Identifier: GPL-3.0-or-later
// The Debian package ships the search as a module beside the program (its run path leads to
// it), loaded at the first search.
#include "PrefixSearch.h"
#include "SearchModuleLoader.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace prefixes {

namespace {

// The folders the system's loader looks in for the program's own libraries, in its order: the
// program's run path among them. The module is looked for there by full path rather than handed
// to dlopen by name, because dlopen follows the run path of its caller, and a library that wraps
// dlopen (a sanitizer's runtime) would be the caller.
std::vector<std::string> programLibraryFolders() {
    std::vector<std::string> folders;
    void* program = dlopen(nullptr, RTLD_NOW);
    if (program == nullptr)
        return folders;
    Dl_serinfo size{};
    if (dlinfo(program, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
        std::vector<std::max_align_t> storage(size.dls_size / sizeof(std::max_align_t) + 1);
        auto* info = reinterpret_cast<Dl_serinfo*>(storage.data());
        *info = size;
        if (dlinfo(program, RTLD_DI_SERINFO, info) == 0)
            for (unsigned i = 0; i < info->dls_cnt; ++i)
                folders.emplace_back(info->dls_serpath[i].dls_name);
    }
    dlclose(program);
    return folders;
}

LoadedSearchModule entryOf(void* module, const std::string& path) {
    using EntryFunction = const SearchModuleEntry* (*)();
    const auto function = reinterpret_cast<EntryFunction>(dlsym(module, kSearchModuleSymbol));
    LoadedSearchModule loaded;
    loaded.entry = function != nullptr ? function() : nullptr;
    if (loaded.entry == nullptr || loaded.entry->identity == nullptr) {
        loaded.why = path + ": no search entry";
    } else if (std::strcmp(loaded.entry->identity, kSearchModuleIdentity) != 0) {
        loaded.why = path + ": of build " + loaded.entry->identity + ", not " +
                     kSearchModuleIdentity + " (the program's)";
        loaded.ofAnotherBuild = true;
    } else if (loaded.entry->find == nullptr) {
        loaded.why = path + ": no search entry";
    } else {
        return loaded;
    }
    loaded.entry = nullptr;
    dlclose(module);
    return loaded;
}

} // namespace

LoadedSearchModule loadSearchModule(const char* file) {
    std::vector<std::string> candidates;
    if (std::strchr(file, '/') != nullptr)
        candidates.emplace_back(file);
    else
        for (const std::string& folder : programLibraryFolders())
            candidates.push_back(folder + "/" + file);
    LoadedSearchModule refused;
    refused.why = std::string(file) + ": not found in the program's library folders";
    for (const std::string& path : candidates) {
        if (access(path.c_str(), F_OK) != 0 && candidates.size() > 1)
            continue;
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char* error = dlerror();
            refused.why = error != nullptr ? error : path;
            continue;
        }
        return entryOf(module, path);
    }
    return refused;
}

std::vector<WinePrefix> searchWinePrefixes(const UserDirectories& user,
                                           const std::string& settingsFileName) {
    // Loaded once; a module that could not be loaded is tried again at the next search (a
    // package being upgraded meanwhile).
    static std::mutex mutex;
    static const SearchModuleEntry* entry = nullptr;
    LoadedSearchModule loaded;
    {
        const std::lock_guard lock(mutex);
        if (entry == nullptr) {
            loaded = loadSearchModule(testing::searchModuleFile);
            entry = loaded.entry;
            if (entry == nullptr)
                std::fprintf(stderr, "velandor: %s\n", loaded.why.c_str());
        }
        loaded.entry = entry;
    }
    if (loaded.entry == nullptr)
        throw std::runtime_error(
            loaded.ofAnotherBuild
                ? "Velandor a été mis à jour : redémarrez-le pour chercher les préfixes Wine."
                : "La recherche des préfixes Wine n'a pas pu être chargée : réinstallez Velandor.");
    return loaded.entry->find(user, settingsFileName);
}

} // namespace prefixes
