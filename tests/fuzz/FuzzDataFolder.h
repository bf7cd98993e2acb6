#pragma once
// The data folder of the fuzz targets that read the game's own files: the engine's platform is
// installed once with a temporary folder of this process as the executable's folder (so the
// data folder is "<folder>/data/"), and the folder is removed at exit. A target that probes many
// missing files may have the platform keep the folder listings it made (fuzzKeepListings): the
// case-insensitive look-up of a name missing as written lists each folder on its path, and only
// that look-up reads the listings, so a file written later under its exact name is still found.

#include "KMiscTools.h"
#include "KPlatformCurrent.h"
#include "KPlatformSDL.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

class FuzzPlatform : public KPlatformSDL {
public:
    explicit FuzzPlatform(std::string folder) : folder(std::move(folder)) {}
    std::string executableFolder() override { return folder; }
    bool listFolder(const std::string& path, std::vector<KFolderEntry>& entries) override {
        if (!keepListings)
            return KPlatformSDL::listFolder(path, entries);
        auto found = listings.find(path);
        if (found == listings.end()) {
            std::vector<KFolderEntry> listed;
            const bool ok = KPlatformSDL::listFolder(path, listed);
            found = listings.emplace(path, std::make_pair(ok, std::move(listed))).first;
        }
        entries.insert(entries.end(), found->second.second.begin(), found->second.second.end());
        return found->second.first;
    }

    std::string folder;
    bool keepListings = false;
    std::map<std::string, std::pair<bool, std::vector<KFolderEntry>>> listings;
};

inline FuzzPlatform*& fuzzPlatform() {
    static FuzzPlatform* platform = nullptr;
    return platform;
}

// The input of a target whose first byte chooses which of several files of folder the rest of it
// is: choice (the byte modulo choices) and the rest, with the folder emptied; false for an empty
// input.
inline bool fuzzChosenFile(const uint8_t* data, size_t size, int choices, const std::string& folder,
                           int& choice, std::string& rest) {
    if (size == 0)
        return false;
    std::filesystem::remove_all(folder);
    choice = data[0] % choices;
    rest.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    return true;
}

// Writes a file of the fuzz folder, its folders made first.
inline void fuzzWriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The folder, installed on the first call; name tells the fuzz targets' folders apart.
inline const std::string& fuzzAppFolder(const char* name) {
    static const std::string folder = [name] {
        std::string pattern = std::string("/tmp/velmarra-fuzz-") + name + "-XXXXXX";
        if (!mkdtemp(pattern.data()))
            abort();
        // Kept until exit: the engine reaches its platform until then.
        fuzzPlatform() = new FuzzPlatform(pattern);
        KPlatformCurrent::install(fuzzPlatform());
        KMiscTools::resetMiscTools();
        KMiscTools::initMiscTools();
        static const std::string root = pattern;
        atexit([] { std::filesystem::remove_all(root); });
        return pattern;
    }();
    return folder;
}

// From now on the platform lists each folder once (call it after the set-up has written the
// folders).
inline void fuzzKeepListings() {
    if (fuzzPlatform())
        fuzzPlatform()->keepListings = true;
}
