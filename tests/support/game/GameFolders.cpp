#include "GameFolders.h"

#include "OFHelper.h"
#include "SampleData.h"

#include <gtest/gtest.h>

#include <filesystem>

ScopedGameFolders::ScopedGameFolders() : savedPrefs(gFH.preferencesBase) {
    std::filesystem::create_directories(Data(""));
    std::filesystem::create_directories(Prefs(""));
    gFH.preferencesBase = Prefs("");
}

ScopedGameFolders::~ScopedGameFolders() {
    gFH.preferencesBase = savedPrefs;
}

void ScopedGameFolders::Generate(const std::vector<std::string>& areas, bool nullSheets) {
    SampleDataOptions options;
    options.outDir = root.path(); // receives data/ and splash/
    options.areas = areas;
    options.nullSheets = nullSheets;
    std::string error;
    ASSERT_TRUE(generateSampleData(options, error)) << error;
}
