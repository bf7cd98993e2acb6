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

namespace {

// The files of a profile's folder, with what writes cut short leave: each file's temporary, and
// the previous script save, moved aside meanwhile.
std::vector<std::string> ProfileFiles() {
    std::vector<std::string> files;
    for (const char* file : {"mission.save", "options.dat", "player.data", "save.lua"}) {
        files.push_back(file);
        files.push_back(std::string(file) + ".tmp");
    }
    files.push_back("save.lua.prev");
    return files;
}

// Removes the profile files of the folder at path, and with andFolder the folder: below the
// preferences folder when path lies there, else below the folder above path.
KFolderRemoval DeleteProfileFiles(const std::string& preferences, const char* path,
                                  bool andFolder) {
    // An empty folder would name files at the top of the file system.
    if (!path || !*path)
        return KFolderRemoval::Refused;
    std::string base = preferences, below = path;
    if (!base.empty() && below.starts_with(base)) {
        below.erase(0, base.size());
    } else {
        const size_t end = below.find_last_not_of('/');
        const size_t slash = end == std::string::npos ? 0 : below.find_last_of('/', end);
        base = slash == std::string::npos ? "." : slash == 0 ? "/" : below.substr(0, slash);
        below = slash == std::string::npos ? below : below.substr(slash + 1);
    }
    return KMiscTools::deleteBelow(base.c_str(), below.c_str(), ProfileFiles(), andFolder);
}

} // namespace

void OFHelper::DeleteAllFiles(const char* path) {
    DeleteProfileFiles(preferencesBase, path, false);
}

KFolderRemoval OFHelper::DeleteDir(const char* path) {
    return DeleteProfileFiles(preferencesBase, path, true);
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
