#pragma once
// The game's folders in a temporary folder for one test: the executable's folder is the root
// (so the data folder is "<root>/data/", ScopedAppFolder) and the preferences folder of gFH is
// "<root>/prefs/"; both are put back afterwards.

#include "ScopedAppFolder.h"
#include "TempDir.h"

#include <string>
#include <vector>

class ScopedGameFolders {
public:
    ScopedGameFolders();
    ~ScopedGameFolders();
    ScopedGameFolders(const ScopedGameFolders&) = delete;
    ScopedGameFolders& operator=(const ScopedGameFolders&) = delete;

    // Writes the sample data of these areas (every area when empty) into the data folder; with
    // nullSheets the sprites name the sheet "NULL" and no sheet picture is written.
    void Generate(const std::vector<std::string>& areas = {}, bool nullSheets = false);

    // Full paths, and files written below the two folders (their folders created).
    std::string Data(const std::string& name) const { return root.file("data/" + name); }
    std::string Prefs(const std::string& name) const { return root.file("prefs/" + name); }
    std::string WriteData(const std::string& name, const std::string& text) const {
        return root.write("data/" + name, text);
    }
    std::string WritePrefs(const std::string& name, const std::string& text) const {
        return root.write("prefs/" + name, text);
    }

    TempDir root;
    ScopedAppFolder app{root.path()};

private:
    std::string savedPrefs;
};
