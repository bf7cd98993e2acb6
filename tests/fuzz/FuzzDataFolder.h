#pragma once
// The data folder of the fuzz targets that read the game's own files: the engine's platform is
// installed once with a temporary folder of this process as the executable's folder (so the
// data folder is "<folder>/data/"), and the folder is removed at exit.

#include "KMiscTools.h"
#include "KPlatformSDL.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Writes a file of the fuzz folder, its folders made first.
inline void fuzzWriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The folder, installed on the first call; name tells the fuzz targets' folders apart.
inline const std::string& fuzzAppFolder(const char* name) {
    class FuzzPlatform : public KPlatformSDL {
    public:
        explicit FuzzPlatform(std::string folder) : folder(std::move(folder)) {}
        std::string executableFolder() override { return folder; }
        std::string folder;
    };
    static const std::string folder = [name] {
        std::string pattern = std::string("/tmp/velmarra-fuzz-") + name + "-XXXXXX";
        if (!mkdtemp(pattern.data()))
            abort();
        // Kept until exit: the engine reaches its platform until then.
        KPlatform::install(new FuzzPlatform(pattern));
        KMiscTools::resetMiscTools();
        KMiscTools::initMiscTools();
        static const std::string root = pattern;
        atexit([] { std::filesystem::remove_all(root); });
        return pattern;
    }();
    return folder;
}
