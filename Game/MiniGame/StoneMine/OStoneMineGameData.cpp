#include "OStoneMineGameData.h"

#include "KMiscTools.h"
#include "StoneMineLevels.h"

#include <fstream>
#include <sstream>

bool OStoneMineGameData::LoadPlayField(const char* path) {
    Count = 0;
    if (!path)
        return false;
    std::ifstream file(KMiscTools::resolvePathCase(path), std::ios::binary);
    if (!file)
        return false;
    std::ostringstream text;
    text << file.rdbuf();
    Count = ReadStoneLevel(text.str(), StonePlayFieldElements);
    return true;
}
