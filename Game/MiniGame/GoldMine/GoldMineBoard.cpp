/*
 * Keeps a square board of GOLDMINE_LINES rows and columns of stone cells, addressed row-major,
 * together with helpers that map pixel positions to lines and snap a dragged line to a boundary,
 * wrapping at the board's ends. Flood fills over orthogonally connected cells of one kind mark
 * every group of three or more; cells share two fields, kind (0 is empty) and mark, which
 * GoldMineMarkGroups resets before marking. FindGoldMineHint scans for a pair or a gapped pair of
 * one kind, then searches nearby lines for a third stone and fills the hint with an arrow type and
 * the line it lies on.
 */
#include "GoldMineBoard.h"

#include "SafeInt.h"

const char* const GM_StoneName[GM_STONE_NAMES] = {
    "goldstone_01.ent",     "goldstone_02.ent",     "goldstone_03.ent",     "nonvaluestone_01.ent",
    "nonvaluestone_02.ent", "nonvaluestone_03.ent", "nonvaluestone_04.ent", "nonvaluestone_05.ent",
};

// Null for any cell outside the board; the callers in this file either stay in range or test for
// null.
sGoldMineCell* sGoldMineBoard::At(int row, int column) {
    if (row < 0 || row >= GOLDMINE_LINES || column < 0 || column >= GOLDMINE_LINES)
        return nullptr;
    return &Cells[GOLDMINE_LINES * row + column];
}

const sGoldMineCell* sGoldMineBoard::At(int row, int column) const {
    return const_cast<sGoldMineBoard*>(this)->At(row, column);
}

void sGoldMineBoard::Clear() {
    for (sGoldMineCell& cell : Cells)
        cell = sGoldMineCell{};
}

void sGoldMineBoard::ClearMarks() {
    for (sGoldMineCell& cell : Cells)
        cell.mark = false;
}

int GoldMineLineAt(float coordinate, int origin) {
    // The offset becomes an integer before an integer division; only lines past the last give -1,
    // and no lower bound is checked.
    const int line = SafeInt(double(coordinate) - origin) / GOLDMINE_CELL_SIZE;
    return line >= GOLDMINE_LINES ? -1 : line;
}

int GoldMineLineOf(float position, int origin) {
    // Unlike GoldMineLineAt, it divides in double before converting and does no range check.
    return SafeInt((double(position) - origin) / GOLDMINE_CELL_SIZE);
}

int GoldMineSnapLine(float position, int size, int origin, int dir) {
    const bool forward = dir > 0;
    const int last = GOLDMINE_LINES - 1;
    if (double(position) < origin) {
        const int out = SafeInt(double(origin) - position);
        return out > (forward ? 49 : 19) ? last : 0;
    }
    const double end = double(position) + size;
    if (end > origin + GOLDMINE_SIZE) {
        const int out = SafeInt(end - (origin + GOLDMINE_SIZE));
        return out > (forward ? 19 : 49) ? 0 : last;
    }
    const int offset = SafeInt(position) - origin;
    // Inside the board, a remainder past 19 (forward) or 49 (backward) rounds up to the next line:
    // forward with a remainder of 20 moves on, with 19 it stays.
    const int line =
        offset / GOLDMINE_CELL_SIZE + (offset % GOLDMINE_CELL_SIZE > (forward ? 19 : 49));
    // A stone narrower than a cell can pass the last boundary without sticking out: it wraps.
    // (Only a position that is not a number gives a negative line.)
    return line < 0 ? 0 : line % GOLDMINE_LINES;
}

namespace {

// The flood fill over cells that are (marking) or are not (unmarking) marked yet.
int Walk(sGoldMineBoard& board, int column, int row, unsigned kind, bool marking) {
    int count = 0;
    for (;;) {
        sGoldMineCell* cell = board.At(row, column);
        // Stops at the edge, at an empty kind (so kind 0 never marks), at another kind, or at a
        // cell already in the target mark state, which keeps the fill from revisiting cells.
        if (!cell || kind == 0 || unsigned(cell->kind) != kind || cell->mark != !marking)
            return count;
        cell->mark = marking;
        // Counts this cell plus what the right, left and lower neighbours reach; the loop then
        // steps up a row instead of making a fourth call.
        count += 1 + Walk(board, column + 1, row, kind, marking) +
                 Walk(board, column - 1, row, kind, marking) +
                 Walk(board, column, row + 1, kind, marking);
        row -= 1;
    }
}

} // namespace

int GoldMineMark(sGoldMineBoard& board, int column, int row, unsigned kind) {
    return Walk(board, column, row, kind, true);
}

int GoldMineClearMark(sGoldMineBoard& board, int column, int row, unsigned kind) {
    return Walk(board, column, row, kind, false);
}

void GoldMineMarkGroups(sGoldMineBoard& board) {
    board.ClearMarks();
    for (int row = 0; row < GOLDMINE_LINES; ++row)
        for (int column = 0; column < GOLDMINE_LINES; ++column) {
            // Both indices are in range here, so At is never null.
            const unsigned kind = unsigned(board.At(row, column)->kind);
            if (kind == 0)
                continue;
            // A cell already marked by an earlier group returns 0 and is left alone.
            const int n = GoldMineMark(board, column, row, kind);
            // Groups of one or two cells are unmarked again, so only groups of three or more
            // connected cells stay marked.
            if (n > 0 && n < 3)
                GoldMineClearMark(board, column, row, kind);
        }
}

int64_t GoldMineStonePay(int score, int removedBefore) {
    if (score <= 0)
        return 0;
    // With up to two removals before, the score is paid as it is; with more, it is doubled, in 64
    // bits so the doubling cannot overflow.
    return removedBefore <= 2 ? int64_t(score) : 2 * int64_t(score);
}

namespace {

// The first row of a column (alongColumn) or the first column of a row holding kind; -1 none or
// a line outside the board.
int FindInLine(const sGoldMineBoard& board, int line, bool alongColumn, int kind) {
    // A line outside the board finds nothing, so searches beside the board's edges simply fail.
    if (line < 0 || line >= GOLDMINE_LINES)
        return -1;
    for (int i = 0; i < GOLDMINE_LINES; ++i)
        if ((alongColumn ? board.At(i, line) : board.At(line, i))->kind == kind)
            return i;
    return -1;
}

bool Found(sGoldMineHint& hint, eHintArrowType type, int line) {
    // Always true so it can end an && chain; the hint is written only on a find.
    hint = {type, line};
    return true;
}

// Searches column searched; the arrow lies on arrowLine, pointing to further when the find is
// below row, else to nearer.
bool ColumnSearch(const sGoldMineBoard& board, int kind, int searched, int row, int arrowLine,
                  eHintArrowType further, eHintArrowType nearer, sGoldMineHint& hint) {
    const int found = FindInLine(board, searched, true, kind);
    // A find strictly past row gives further; a find on row or before it gives nearer.
    return found >= 0 && Found(hint, found > row ? further : nearer, arrowLine);
}

bool RowSearch(const sGoldMineBoard& board, int kind, int searched, int column, int arrowLine,
               eHintArrowType further, eHintArrowType nearer, sGoldMineHint& hint) {
    const int found = FindInLine(board, searched, false, kind);
    return found >= 0 && Found(hint, found > column ? further : nearer, arrowLine);
}

} // namespace

bool HintSearchVerticalTwo(const sGoldMineBoard& board, int kind, int column, int row,
                           sGoldMineHint& hint) {
    // For a vertical pair at row and row+1, the columns on either side are searched first, with
    // the arrow on that column: up when the stone lies below row, else down. Then the rows above
    // and below the pair are searched, with the arrow on that row: left when the stone lies right
    // of column, else right.
    return ColumnSearch(board, kind, column - 1, row, column - 1, HINT_ARROW_UP, HINT_ARROW_DOWN,
                        hint) ||
           ColumnSearch(board, kind, column + 1, row, column + 1, HINT_ARROW_UP, HINT_ARROW_DOWN,
                        hint) ||
           RowSearch(board, kind, row - 1, column, row - 1, HINT_ARROW_LEFT, HINT_ARROW_RIGHT,
                     hint) ||
           RowSearch(board, kind, row + 2, column, row + 2, HINT_ARROW_LEFT, HINT_ARROW_RIGHT,
                     hint);
}

bool HintSearchHorizontalTwo(const sGoldMineBoard& board, int kind, int column, int row,
                             sGoldMineHint& hint) {
    // For a horizontal pair at column and column+1, the columns left and right of it give down for
    // a find below row, else up. The rows above and below are searched next, with the arrow on the
    // pair's own row.
    return ColumnSearch(board, kind, column - 1, row, column - 1, HINT_ARROW_DOWN, HINT_ARROW_UP,
                        hint) ||
           ColumnSearch(board, kind, column + 2, row, column + 2, HINT_ARROW_DOWN, HINT_ARROW_UP,
                        hint) ||
           RowSearch(board, kind, row - 1, column, row, HINT_ARROW_LEFT, HINT_ARROW_RIGHT, hint) ||
           RowSearch(board, kind, row + 1, column, row, HINT_ARROW_LEFT, HINT_ARROW_RIGHT, hint);
}

bool HintSearchVerticalThree(const sGoldMineBoard& board, int kind, int column, int row,
                             sGoldMineHint& hint) {
    // For stones at row and row+2, only the gap row is searched, and the arrow lies on it.
    return RowSearch(board, kind, row + 1, column, row + 1, HINT_ARROW_LEFT, HINT_ARROW_RIGHT,
                     hint);
}

bool HintSearchHorizontalThree(const sGoldMineBoard& board, int kind, int column, int row,
                               sGoldMineHint& hint) {
    // For stones at column and column+2, only the gap column is searched, with the arrow on it.
    return ColumnSearch(board, kind, column + 1, row, column + 1, HINT_ARROW_UP, HINT_ARROW_DOWN,
                        hint);
}

bool HintSearchVerticalOverlap(const sGoldMineBoard& board, int kind, int column, int /*row*/,
                               sGoldMineHint& hint) {
    // The pair spans the wrap from the last row to row 0. Neighbouring columns are compared
    // against row 0, so any find below the top row gives up, and the arrow lies on the pair's own
    // column.
    return ColumnSearch(board, kind, column - 1, 0, column, HINT_ARROW_UP, HINT_ARROW_DOWN, hint) ||
           ColumnSearch(board, kind, column + 1, 0, column, HINT_ARROW_UP, HINT_ARROW_DOWN, hint);
}

bool HintSearchHorizontalOverlap(const sGoldMineBoard& board, int kind, int /*column*/, int row,
                                 sGoldMineHint& hint) {
    // Same as the vertical case across the wrap of columns: a find right of column 0 gives left,
    // and the arrow lies on the pair's row.
    return RowSearch(board, kind, row - 1, 0, row, HINT_ARROW_LEFT, HINT_ARROW_RIGHT, hint) ||
           RowSearch(board, kind, row + 1, 0, row, HINT_ARROW_LEFT, HINT_ARROW_RIGHT, hint);
}

bool FindGoldMineHint(const sGoldMineBoard& board, sGoldMineHint& hint) {
    auto has = [&](int row, int column, int kind) {
        const sGoldMineCell* cell = board.At(row, column);
        return cell && cell->kind == kind;
    };
    const int last = GOLDMINE_LINES - 1;
    for (int r = 0; r < GOLDMINE_LINES; ++r)
        for (int c = 0; c < GOLDMINE_LINES; ++c) {
            const int k = board.At(r, c)->kind;
            if (k == 0) // an empty cell has no stone to move
                continue;
            // Cells are tried row by row, and the patterns in this order for each cell; the first
            // search that finds a stone ends the scan. has() returns false past the board's edges.
            if ((has(r + 1, c, k) && HintSearchVerticalTwo(board, k, c, r, hint)) ||
                (has(r, c + 1, k) && HintSearchHorizontalTwo(board, k, c, r, hint)) ||
                (has(r + 2, c, k) && HintSearchVerticalThree(board, k, c, r, hint)) ||
                (has(r, c + 2, k) && HintSearchHorizontalThree(board, k, c, r, hint)) ||
                (r == 0 && has(last, c, k) && HintSearchVerticalOverlap(board, k, c, 0, hint)) ||
                (c == 0 && has(r, last, k) && HintSearchHorizontalOverlap(board, k, 0, r, hint)))
                return true;
        }
    // No pattern had a matching third stone, and the hint is left as it was.
    return false;
}
