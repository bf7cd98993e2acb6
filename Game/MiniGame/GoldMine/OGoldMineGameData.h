#pragma once
// The gold mine's data: the stone names a board is drawn from, and the first board, a name per
// cell (GM_PlayField). Names are entries of GM_StoneName: two cells hold the same stone when
// they hold the same entry.

#include "GoldMineBoard.h"

class OGoldMineGameData {
public:
    // One name drawn with the game's generator: a draw of eight, where the fourth entry (the
    // first worthless stone) is drawn again among the three gold stones. Gold and worthless
    // stones are thus equally likely, and "nonvaluestone_01.ent" is never drawn.
    const char* GetStoneName() const;
    // Fills the first board row by row: each cell draws until its name differs from its left and
    // its upper neighbour's, at most 1001 times (the last draw stands).
    void InitPlayFieldElement();
    // The first board's name at index (0 to 35, row by row); any other index gives entry 0.
    // Null before the first fill.
    const char* GetPlayFieldElement(int index) const;

private:
    const char* GM_PlayField[GOLDMINE_CELLS] = {};
};
