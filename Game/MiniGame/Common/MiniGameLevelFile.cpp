#include "MiniGameLevelFile.h"

#include "KMiscTools.h"

#include <fstream>
#include <sstream>

std::optional<std::string> ReadMiniGameLevelFile(const char* path) {
    if (!path)
        return std::nullopt;
    std::ifstream file(KMiscTools::resolvePathCase(path), std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
