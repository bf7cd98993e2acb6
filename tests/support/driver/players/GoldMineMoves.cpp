/*
 * Tries slides on copies of the board. ShiftedGoldMineBoard rotates one row or column with
 * wraparound and clears the marks. BestGoldMineShift tries every offset of one or two cells, on
 * every row and every column, and marks groups with GoldMineMarkGroups. It then counts the marked
 * cells and the marked gold stones on each try.
 */
#include "GoldMineMoves.h"

namespace {

constexpr int GOLD_KINDS = 3;

int Wrapped(int index) {
    // The second modulo brings negatives into range: -1 becomes GOLDMINE_LINES - 1.
    return ((index % GOLDMINE_LINES) + GOLDMINE_LINES) % GOLDMINE_LINES;
}

} // namespace

sGoldMineBoard ShiftedGoldMineBoard(const sGoldMineBoard& board, sGoldMineShift shift) {
    sGoldMineBoard moved = board;
    for (int k = 0; k < GOLDMINE_LINES; k++) {
        // Cell k takes the value from k - cells, so a shift of 1 moves each cell right and the
        // last one wraps to 0.
        const int from = Wrapped(k - shift.cells);
        if (shift.row)
            *moved.At(shift.line, k) = *board.At(shift.line, from);
        else
            *moved.At(k, shift.line) = *board.At(from, shift.line);
    }
    moved.ClearMarks();
    return moved;
}

std::optional<sGoldMineShift> BestGoldMineShift(const sGoldMineBoard& board) {
    std::optional<sGoldMineShift> best;
    int bestGold = -1;
    for (int cells : {1, -1, 2, -2}) {
        for (bool row : {true, false}) {
            for (int line = 0; line < GOLDMINE_LINES; line++) {
                const sGoldMineShift shift{row, line, cells};
                sGoldMineBoard moved = ShiftedGoldMineBoard(board, shift);
                GoldMineMarkGroups(moved);
                int grouped = 0, gold = 0;
                for (const sGoldMineCell& cell : moved.Cells) {
                    grouped += cell.mark ? 1 : 0;
                    gold += cell.mark && cell.kind >= 1 && cell.kind <= GOLD_KINDS ? 1 : 0;
                }
                // Strict > keeps the first of equals; starting from -1 lets the first slide that
                // makes a group win even with no gold.
                if (grouped > 0 && gold > bestGold) {
                    best = shift;
                    bestGold = gold;
                }
            }
        }
    }
    return best;
}
