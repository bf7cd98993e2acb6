#include "GameFolders.h"

#include "OFHelper.h"
#include "SampleData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

ScopedGameFolders::ScopedGameFolders() : savedPrefs(gFH.preferencesBase) {
    std::filesystem::create_directories(Data(""));
    std::filesystem::create_directories(Prefs(""));
    gFH.preferencesBase = Prefs("");
}

ScopedGameFolders::~ScopedGameFolders() {
    gFH.preferencesBase = savedPrefs;
}

// Painting and encoding the pictures is most of a kingdom test's set-up, so each set of areas
// is generated once per test program, into a folder of its own, and copied from there.
void ScopedGameFolders::Generate(const std::vector<std::string>& areas, bool nullSheets) {
    static TempDir generated;
    static std::map<std::string, std::string> folderOf; // areas and sheets -> generated folder
    std::string key = nullSheets ? "null sheets:" : "sheets:";
    for (const std::string& area : areas)
        key += area + ",";
    auto found = folderOf.find(key);
    if (found == folderOf.end()) {
        SampleDataOptions options;
        options.outDir = generated.file(std::to_string(folderOf.size())); // data/ and splash/
        options.areas = areas;
        options.nullSheets = nullSheets;
        std::string error;
        ASSERT_TRUE(generateSampleData(options, error)) << error;
        found = folderOf.emplace(key, options.outDir).first;
    }
    std::filesystem::copy(found->second, root.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}
