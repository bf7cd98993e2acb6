#pragma once
// The gold mine's board: 6 x 6 cells of 69 pixels whose rows and columns slide and wrap round,
// and the rules that read it without a world: the line under a point, the cell a sliding stone
// snaps to, groups of equal stones (4-connected, no wrap across the edges), the pay of a removed
// stone and the search for a move that the hint arrow shows.

#include <cstdint>

constexpr int GOLDMINE_LINES = 6; // rows and columns
constexpr int GOLDMINE_CELLS = GOLDMINE_LINES * GOLDMINE_LINES;
constexpr int GOLDMINE_CELL_SIZE = 69; // pixels, both axes
// The board's edges on the screen; a stone that wraps moves by GOLDMINE_SIZE.
constexpr int GOLDMINE_LEFT = 194;
constexpr int GOLDMINE_TOP = 78;
constexpr int GOLDMINE_SIZE = GOLDMINE_LINES * GOLDMINE_CELL_SIZE;
constexpr int GOLDMINE_RIGHT = GOLDMINE_LEFT + GOLDMINE_SIZE;
constexpr int GOLDMINE_BOTTOM = GOLDMINE_TOP + GOLDMINE_SIZE;

// The stone prototypes a board is drawn from, in table order: three gold stones, then five
// worthless ones.
constexpr int GM_STONE_NAMES = 8;
extern const char* const GM_StoneName[GM_STONE_NAMES];

// The hint arrows, also the MatchID of their entities: 1 and 2 lie along a row, 3 and 4 along a
// column.
enum eHintArrowType : int {
    HINT_ARROW_NONE = 0,
    HINT_ARROW_LEFT = 1,
    HINT_ARROW_RIGHT = 2,
    HINT_ARROW_DOWN = 3,
    HINT_ARROW_UP = 4,
};

struct sGoldMineCell {
    int kind = 0;   // the MatchID of the stone's prototype; 0 none
    int stone = -1; // the stone's slot in the world's stone list; -1 empty
    bool mark = false;

    bool operator==(const sGoldMineCell&) const = default;
};

struct sGoldMineBoard {
    sGoldMineCell Cells[GOLDMINE_CELLS]; // index 6 x row + column

    // Null for a cell outside the board.
    sGoldMineCell* At(int row, int column);
    const sGoldMineCell* At(int row, int column) const;
    void Clear();
    void ClearMarks();
};

// The line under a screen coordinate, origin being the board's left (columns) or top (rows):
// the distance from the edge in whole pixels divided by 69, both truncated towards 0; 6 or more
// gives -1, a negative line is returned as it is.
int GoldMineLineAt(float coordinate, int origin);
// The line a stone's position belongs to, (position - origin) / 69 truncated towards 0, without
// the limit of the board.
int GoldMineLineOf(float position, int origin);

// The line (0 to 5) in which a sliding stone comes to rest. position is its left (top) edge,
// size its width (height), origin the board's left (top) edge, dir +1 when it last moved right
// (down), else -1. A stone goes on to the next cell in its direction once it is more than 19
// pixels past a cell boundary; a stone sticking out over an edge by more than that (more than
// 49 against its direction) comes to rest on the other side.
int GoldMineSnapLine(float position, int size, int origin, int dir);

// Marks the 4-connected group of cells of kind that holds (row, column) and is not marked yet;
// returns the number of cells newly marked. 0 for a place outside the board or kind 0.
int GoldMineMark(sGoldMineBoard& board, int column, int row, unsigned kind);
// The same walk over marked cells of kind, unmarking them; returns their number.
int GoldMineClearMark(sGoldMineBoard& board, int column, int row, unsigned kind);
// Leaves marked exactly the cells of groups of three or more.
void GoldMineMarkGroups(sGoldMineBoard& board);

// What a removed stone of score pays when removed stones of this Match came before it: the score
// for the first three, twice it for every later one; nothing for a score of 0 or less. In 64
// bits, so no score overflows.
int64_t GoldMineStonePay(int score, int removedBefore);

// A move that the hint arrow shows: the arrow's type and its line.
struct sGoldMineHint {
    eHintArrowType type = HINT_ARROW_NONE;
    int line = -1;

    bool operator==(const sGoldMineHint&) const = default;
};

// The six searches, each for kind in whole lines around (row, column) in its own order; true
// with the hint when a line holds kind.
bool HintSearchVerticalTwo(const sGoldMineBoard& board, int kind, int column, int row,
                           sGoldMineHint& hint);
bool HintSearchHorizontalTwo(const sGoldMineBoard& board, int kind, int column, int row,
                             sGoldMineHint& hint);
bool HintSearchVerticalThree(const sGoldMineBoard& board, int kind, int column, int row,
                             sGoldMineHint& hint);
bool HintSearchHorizontalThree(const sGoldMineBoard& board, int kind, int column, int row,
                               sGoldMineHint& hint);
bool HintSearchVerticalOverlap(const sGoldMineBoard& board, int kind, int column, int row,
                               sGoldMineHint& hint);
bool HintSearchHorizontalOverlap(const sGoldMineBoard& board, int kind, int column, int row,
                                 sGoldMineHint& hint);

// The first move found: cells row by row, and for each cell of a kind other than 0 the patterns
// in order (equal kind below, right, two below, two right, at the bottom across the top edge, at
// the right across the left edge), each with its search. False when no pattern's search finds
// its kind.
bool FindGoldMineHint(const sGoldMineBoard& board, sGoldMineHint& hint);
