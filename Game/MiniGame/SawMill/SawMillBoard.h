#pragma once
// The saw mill's board: ten layers of 8 x 7 cells stacked on each other, each cell empty or one
// of ten stone types, and the rules that read it. Everything here is a pure function of the
// board: the level reader, the free-stone rule and the search for a pair.
//
// Level files ("minigame/sawmill/%04d.dat") are whitespace-separated decimal integers. For each
// layer 0 (bottom) to 9 (top): Skip (0 or not), OffsetX, OffsetY, then 56 cells row by row. A
// cell keeps its low 8 bits.

#include "sRect.h"

#include <cstdint>
#include <string_view>

// The value of a board cell.
enum eStoneType : int {
    STONE_NONE = 0,
    STONE_VALUE_1 = 1, // 1 to 4 are value stones: a pair of them pays wood
    STONE_VALUE_4 = 4,
    STONE_NONVALUE_1 = 5, // 5 to 10 pay nothing
    STONE_NONVALUE_6 = 10,
};

constexpr int SAWMILL_LAYERS = 10;
constexpr int SAWMILL_COLUMNS = 8;
constexpr int SAWMILL_ROWS = 7;
constexpr int SAWMILL_CELLS = SAWMILL_COLUMNS * SAWMILL_ROWS;
constexpr int SAWMILL_CELL_SIZE = 40; // pixels
// The board's top-left corner on the screen, and the limit of a layer's shift.
constexpr int SAWMILL_LEFT = 223;
constexpr int SAWMILL_TOP = 176;
constexpr int SAWMILL_MAX_OFFSET = 1000;

// The stone prototype of a type ("valuestone_01.ent"); null for anything but 1 to 10.
const char* StoneEntityFile(int type);
inline bool IsValueStone(int type) {
    return type >= STONE_VALUE_1 && type <= STONE_VALUE_4;
}

struct sLayer {
    bool Skip = false; // takes no part in the game
    int OffsetX = 0, OffsetY = 0;
    int Depth = 0; // -4 x the layer's index: each layer is drawn 4 pixels above the one below
    uint8_t Cells[SAWMILL_CELLS] = {}; // eStoneType; index 8 x row + column
    int StoneIds[SAWMILL_CELLS] = {};  // the shown stone's slot in the world's stone list; -1 none

    // Skip off, no offsets, every cell empty and without a stone; Depth stays.
    void Clear();
};

// One stone of the board.
struct sStonePlace {
    int layer = -1;
    int cell = -1;

    bool operator==(const sStonePlace&) const = default;
};

struct sSawMillBoard {
    sSawMillBoard();

    sLayer Layers[SAWMILL_LAYERS];
    sStonePlace SawMillStones[SAWMILL_LAYERS * SAWMILL_CELLS];
};

// Reads a level into the board: the board is cleared first, then filled as far as the integers
// go (a short file leaves the rest empty, anything after the tenth layer is ignored, reading
// stops at the first thing that is not a number an int holds). Cells outside 1 to 10 read as
// empty and offsets are kept within +-1000.
void ReadSawMillLevel(std::string_view text, sSawMillBoard& board);

// A stone is free when it is open at a side (column 0 or 7, or an empty neighbour in its row)
// and no stone of the layer just above it (unless skipped) overlaps it, shifts included. False
// for a place outside the board.
bool IsFreeStone(const sSawMillBoard& board, int layer, int column, int row);

// The board's area on the screen, its edges left out: the mouse plays only there, so a stone
// of a shifted layer that reaches past it is taken at its part inside.
bool OnSawMillBoard(float x, float y);
// The cell of the layer under a point of the screen: column and row, truncated toward 0 (a point
// just left of or above a shifted layer still hits its first column or row); false outside.
bool CellAt(const sLayer& layer, float x, float y, int& column, int& row);

// The first pair of free stones of one type: the first stone from the top layer down, rows and
// columns in order, the second from the first one's layer down; false when there is none.
bool FindPair(const sSawMillBoard& board, sStonePlace& first, sStonePlace& second);
