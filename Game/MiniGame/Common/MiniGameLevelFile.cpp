#include "MiniGameLevelFile.h"

#include "KResource.h"

#include <vector>

std::optional<std::string> ReadMiniGameLevelFile(const char* path) {
    if (!path)
        return std::nullopt;
    std::vector<unsigned char> bytes;
    const KReadProblem problem = KResource::readFile(path, bytes, MINIGAME_LEVEL_FILE_MAX);
    if (problem == KReadProblem::Empty)
        return std::string();
    if (problem != KReadProblem::None) {
        KResource::logProblem(path, problem, MINIGAME_LEVEL_FILE_MAX);
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}
