/*
 * Loads a level file whole through KResource, capped at KReadCaps::kMiniGameLevelBytes, and
 * returns its bytes as text.
 */
#include "MiniGameLevelFile.h"

#include "KReadCaps.h"
#include "KResource.h"

#include <vector>

std::optional<std::string> ReadMiniGameLevelFile(const char* path) {
    if (!path)
        return std::nullopt;
    std::vector<unsigned char> bytes;
    const KReadProblem problem = KResource::readFile(path, bytes, KReadCaps::kMiniGameLevelBytes);
    // An empty file counts as a level with no data rather than a problem, so it is not logged.
    if (problem == KReadProblem::Empty)
        return std::string();
    if (problem != KReadProblem::None) {
        KResource::logProblem(path, problem, KReadCaps::kMiniGameLevelBytes);
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}
