#include "OFHelper.h"

#include "KMiscTools.h"

#include <climits>
#include <cstdarg>
#include <cstdio>

namespace {

const char* text(const char* s) {
    return s ? s : "";
}

// Puts path into an operation's own string, whose characters never move: a pointer from an
// earlier call shows the latest path rather than freed memory. A path too long for the system
// to open gives an empty one.
const char* keep(std::string& kept, const std::string& path) {
    kept.reserve(PATH_MAX);
    kept.clear();
    if (path.size() < PATH_MAX)
        kept.append(path);
    return kept.c_str();
}

} // namespace

const char* OFHelper::MakeFullPath(const char* name) {
    static std::string workingDir;
    return keep(workingDir, KMiscTools::makeFilePath((std::string("data/") + text(name)).c_str()));
}

const char* OFHelper::MakeSplashPath(const char* name) {
    static std::string workingDir;
    return keep(workingDir,
                KMiscTools::makeFilePath((std::string("splash/") + text(name)).c_str()));
}

const char* OFHelper::MakeFullPreferencesFolderPath(const char* name) {
    static std::string saveDir;
    if (preferencesBase.empty()) {
        // Without a preferences folder the files go beside the executable (or into the
        // working folder), never into the root of the file system.
        std::string folder = KMiscTools::getPreferencesFolder();
        if (folder.empty()) {
            KMiscTools::initMiscTools();
            folder = KMiscTools::appFolder();
        }
        preferencesBase = (folder.empty() ? std::string(".") : folder) + "/DrosketGames/Velmarra/";
        MakeDir(preferencesBase.c_str());
    }
    return keep(saveDir, preferencesBase + text(name));
}

void OFHelper::MakeDir(const char* path) {
    std::string p = text(path);
    for (size_t i = 0; i < p.size(); i++) {
        if (p[i] == '/' || p[i] == '\\')
            KMiscTools::createDirectory(p.substr(0, i).c_str());
    }
    KMiscTools::createDirectory(p.c_str());
}

void OFHelper::DeleteAllFiles(const char* path) {
    // An empty folder would name files at the top of the file system.
    if (!path || !*path)
        return;
    const std::string folder = std::string(text(path)) + "/";
    for (const char* file : {"mission.save", "options.dat", "player.data", "save.lua"}) {
        KMiscTools::deleteFile((folder + file).c_str());
        // What a write cut short left: its temporary, and the script save kept meanwhile.
        KMiscTools::deleteFile((folder + file + ".tmp").c_str());
    }
    KMiscTools::deleteFile((folder + "save.lua.prev").c_str());
}

void OFHelper::DeleteDir(const char* path) {
    if (!path || !*path)
        return;
    DeleteAllFiles(path);
    KMiscTools::deleteDirectory(text(path));
}

void OFHelper::FindFilesInDataDir(std::string&, OFiles&) {}

std::string Format(const char* format, ...) {
    char buffer[1023];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 1 || n >= int(sizeof buffer))
        return {};
    return std::string(buffer, size_t(n));
}

std::string String_BaseFileName(const std::string& path) {
    if (path.size() < 2)
        return path;
    size_t slash = path.find_last_of("/\\", path.size() - 2);
    if (slash == std::string::npos)
        return path;
    return path.substr(0, slash + 1);
}
