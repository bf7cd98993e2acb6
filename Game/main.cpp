// Velmarra: start-up. The application shell grows here as the framework lands.

#include "KMiscTools.h"
#include "ZADA.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace {
// Creates every missing folder of path.
void makeFolders(const std::string& path) {
    for (size_t i = 1; i <= path.size(); i++) {
        if (i == path.size() || path[i] == '/')
            mkdir(path.substr(0, i).c_str(), 0775);
    }
}
} // namespace

int main() {
    KMiscTools::initMiscTools();
    std::string prefs = KMiscTools::getPreferencesFolder();
    if (!prefs.empty()) {
        prefs += "/DrosketGames/Velmarra/";
        makeFolders(prefs);
        std::string version = std::string(__DATE__) + ", " + __TIME__;
        ZADA::enableLog((prefs + "engine.log").c_str(), "Velmarra", version.c_str());
    }
    ZADA::closeLogFile();
    return 0;
}
