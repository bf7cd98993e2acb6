/*
 * Reads one stone mine level file and keeps how many elements it put into StonePlayFieldElements.
 */
#include "OStoneMineGameData.h"

#include "MiniGameLevelFile.h"
#include "StoneMineLevels.h"

bool OStoneMineGameData::LoadPlayField(const char* path) {
    Count = 0;
    const std::optional<std::string> text = ReadMiniGameLevelFile(path);
    if (!text)
        return false;
    Count = ReadStoneLevel(*text, StonePlayFieldElements);
    return true;
}
