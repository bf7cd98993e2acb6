/*
 * Maps a grain kind to its entity file name, or a random kind's file when out of range.
 */
#include "OWindMillGameData.h"

#include "KRandom.h"
#include "WindMillRules.h"

const char* OWindMillGameData::GetProductionName(int kind) const {
    if (kind >= 1 && kind <= WM_PRODUCTION_COUNT)
        return WindMillProductionName[kind - 1];
    return WindMillProductionName[KRandom::next() % WM_PRODUCTION_COUNT];
}
