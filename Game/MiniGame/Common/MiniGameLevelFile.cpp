#include "MiniGameLevelFile.h"

#include "KMiscTools.h"

#include <fstream>

std::optional<std::string> ReadMiniGameLevelFile(const char* path) {
    if (!path)
        return std::nullopt;
    const std::string resolved = KMiscTools::resolvePathCase(path);
    uint64_t size = 0;
    if (KMiscTools::pathKind(resolved.c_str(), &size) != KPathKind::File ||
        size > MINIGAME_LEVEL_FILE_MAX)
        return std::nullopt;
    std::ifstream file(resolved, std::ios::binary);
    if (!file)
        return std::nullopt;
    // The file may have grown since it was looked at: the cap holds for what is read.
    std::string text;
    char chunk[4096];
    while (file.read(chunk, sizeof chunk), file.gcount() > 0) {
        text.append(chunk, size_t(file.gcount()));
        if (text.size() > MINIGAME_LEVEL_FILE_MAX)
            return std::nullopt;
    }
    return text;
}
