#pragma once
// The gold mine player's choice of a move, a pure function of the board's kinds: which row or
// column to slide, and by how many cells, so that a group forms.

#include "GoldMineBoard.h"

#include <optional>

// A slide of one line round the board: cells > 0 moves a row to the right (a column down).
struct sGoldMineShift {
    bool row = true;
    int line = 0;
    int cells = 0;

    bool operator==(const sGoldMineShift&) const = default;
};

// The board's kinds after the slide (marks cleared).
sGoldMineBoard ShiftedGoldMineBoard(const sGoldMineBoard& board, sGoldMineShift shift);

// The slide of one or two cells that puts the most gold stones (kinds 1 to 3) into groups of
// three or more, else any such slide that makes a group; of equals the first of one cell either
// way before two, rows before columns, lines in order. Nothing when no such slide makes a group.
std::optional<sGoldMineShift> BestGoldMineShift(const sGoldMineBoard& board);
