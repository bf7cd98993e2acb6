#pragma once
// Another start of the game on a folder that a running game held and has lost (it was removed,
// or moved aside): the other start makes the folder again, writes its files there and holds it,
// as a second game does, until it ends (end(), or the object going).

#include "KFolderHold.h"
#include "KPlatformFiles.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

class AnotherStart {
public:
    // files: the other start's, by their path below folder ("profiles/00/options.dat").
    AnotherStart(const std::string& folder, const std::map<std::string, std::string>& files) {
        for (const auto& [name, text] : files) {
            const std::filesystem::path path = std::filesystem::path(folder) / name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << text;
        }
        KFolderHold hold = KFolderHold::Failed;
        fd = KPlatformFiles::lockFolder(folder, hold);
    }
    ~AnotherStart() { end(); }
    AnotherStart(const AnotherStart&) = delete;
    AnotherStart& operator=(const AnotherStart&) = delete;

    // Whether it holds the folder (a start that could not hold it would have ended).
    bool holds() const { return fd >= 0; }
    // The other start ends: it lets the folder go, its files stay.
    void end() {
        if (fd >= 0)
            KPlatformFiles::closeFile(fd);
        fd = -1;
    }

private:
    int fd = -1;
};
