/*
 * Draws the first board's stone names cell by cell and hands them out by index; each name comes
 * from the game's generator, with gold and worthless stones equally likely.
 */
#include "OGoldMineGameData.h"

#include "KRandom.h"

namespace {
constexpr int MAX_DRAWS = 1001;
} // namespace

const char* OGoldMineGameData::GetStoneName() const {
    int i = KRandom::next() % GM_STONE_NAMES;
    if (i == 3)
        i = KRandom::next() % 3;
    return GM_StoneName[i];
}

void OGoldMineGameData::InitPlayFieldElement() {
    for (int index = 0; index < GOLDMINE_CELLS; ++index) {
        const int column = index % GOLDMINE_LINES;
        const char* left = column > 0 ? GM_PlayField[index - 1] : nullptr;
        const char* up = index >= GOLDMINE_LINES ? GM_PlayField[index - GOLDMINE_LINES] : nullptr;
        const char* name = nullptr;
        for (int draw = 0; draw < MAX_DRAWS; ++draw) {
            name = GetStoneName();
            // Names are compared as table entries; a gold name has chance 1/6, so even with two
            // gold neighbours each draw succeeds with chance 2/3.
            if (name != left && name != up)
                break;
        }
        GM_PlayField[index] = name;
    }
}

const char* OGoldMineGameData::GetPlayFieldElement(int index) const {
    if (index < 0 || index >= GOLDMINE_CELLS)
        index = 0;
    return GM_PlayField[index];
}
