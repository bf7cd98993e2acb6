/*
 * Keeps the saw mill's board apart from its entities: the stone type of each layer cell, the
 * reading of a level from text, and the rules for free stones and pairs. Layers are stacked with
 * the higher index on top, and each is shifted by its offsets and raised by its Depth. A stone is
 * free when it sits on an edge column or has an empty side neighbour, and no stone of the next
 * layer up overlaps its square. FindPair and the world's mouse handling both build on that test.
 */
#include "SawMillBoard.h"

#include "IntReader.h"
#include "SafeInt.h"

#include <algorithm>

namespace {

const char* const stoneFiles[] = {
    "valuestone_01.ent",    "valuestone_03.ent",    "valuestone_05.ent",    "valuestone_07.ent",
    "nonvaluestone_01.ent", "nonvaluestone_02.ent", "nonvaluestone_03.ent", "nonvaluestone_04.ent",
    "nonvaluestone_05.ent", "nonvaluestone_06.ent",
};

const sLayer* Layer(const sSawMillBoard& board, int layer) {
    return layer >= 0 && layer < SAWMILL_LAYERS ? &board.Layers[layer] : nullptr;
}

// A cell's square in the board's pixels, the layer's shift included.
sRect CellRect(const sLayer& layer, int column, int row) {
    const int x = layer.OffsetX + SAWMILL_CELL_SIZE * column;
    const int y = layer.OffsetY + SAWMILL_CELL_SIZE * row;
    return {x, y, x + SAWMILL_CELL_SIZE, y + SAWMILL_CELL_SIZE};
}

} // namespace

// Types outside 1 to 10 have no file, so ShowLayer makes no stone for them.
const char* StoneEntityFile(int type) {
    return type >= 1 && type <= 10 ? stoneFiles[type - 1] : nullptr;
}

// Depth is left alone; the board's constructor and ReadSawMillLevel set it for each layer.
void sLayer::Clear() {
    Skip = false;
    OffsetX = OffsetY = 0;
    std::fill(std::begin(Cells), std::end(Cells), uint8_t(STONE_NONE));
    std::fill(std::begin(StoneIds), std::end(StoneIds), -1);
}

sSawMillBoard::sSawMillBoard() {
    for (int i = 0; i < SAWMILL_LAYERS; i++) {
        Layers[i].Clear();
        Layers[i].Depth = -4 * i;
    }
}

// Each layer in turn reads three numbers (the skip flag and the x and y offsets), then one number
// per cell, row by row. The first missing number ends the reading and leaves the rest of the board
// empty.
void ReadSawMillLevel(std::string_view text, sSawMillBoard& board) {
    for (sLayer& layer : board.Layers)
        layer.Clear();
    IntReader in(text);
    for (int i = 0; i < SAWMILL_LAYERS; i++) {
        sLayer& layer = board.Layers[i];
        layer.Depth = -4 * i;
        int skip = 0, x = 0, y = 0;
        if (!in.Next(skip) || !in.Next(x) || !in.Next(y))
            return; // a layer starts with its whole header
        layer.Skip = skip != 0;
        // Offsets beyond SAWMILL_MAX_OFFSET in either direction are pulled back to it.
        layer.OffsetX = std::clamp(x, -SAWMILL_MAX_OFFSET, SAWMILL_MAX_OFFSET);
        layer.OffsetY = std::clamp(y, -SAWMILL_MAX_OFFSET, SAWMILL_MAX_OFFSET);
        for (uint8_t& cell : layer.Cells) {
            int value = 0;
            if (!in.Next(value))
                return;
            // Only the low byte counts, so 257 is read as 1; a byte past STONE_NONVALUE_6 becomes
            // an empty cell.
            const uint8_t low = uint8_t(unsigned(value) & 0xFFu);
            cell = low <= STONE_NONVALUE_6 ? low : uint8_t(STONE_NONE);
        }
    }
}

bool IsFreeStone(const sSawMillBoard& board, int layer, int column, int row) {
    const sLayer* own = Layer(board, layer);
    if (!own || column < 0 || column >= SAWMILL_COLUMNS || row < 0 || row >= SAWMILL_ROWS)
        return false;
    const int cell = SAWMILL_COLUMNS * row + column;
    // Edge columns are tested first, so the side neighbours are only read for inner columns and
    // are never taken from the next row.
    const bool open = column == 0 || column == SAWMILL_COLUMNS - 1 ||
                      own->Cells[cell - 1] == STONE_NONE || own->Cells[cell + 1] == STONE_NONE;
    if (!open)
        return false;
    const sLayer* above = Layer(board, layer + 1);
    // Only the next layer up can cover a stone; on the top layer, or under a skipped layer, the
    // stone is free.
    if (!above || above->Skip)
        return true;
    const sRect rect = CellRect(*own, column, row);
    for (int r = 0; r < SAWMILL_ROWS; r++)
        for (int c = 0; c < SAWMILL_COLUMNS; c++)
            if (above->Cells[SAWMILL_COLUMNS * r + c] != STONE_NONE &&
                Excise(rect, CellRect(*above, c, r)))
                return false;
    return true;
}

// The comparisons are strict, so a point on the board's outer edge does not count as on the board.
bool OnSawMillBoard(float x, float y) {
    return x > SAWMILL_LEFT && x < SAWMILL_LEFT + SAWMILL_COLUMNS * SAWMILL_CELL_SIZE &&
           y > SAWMILL_TOP && y < SAWMILL_TOP + SAWMILL_ROWS * SAWMILL_CELL_SIZE;
}

bool CellAt(const sLayer& layer, float x, float y, int& column, int& row) {
    column = SafeInt((double(x) - layer.OffsetX - SAWMILL_LEFT) / SAWMILL_CELL_SIZE);
    row = SafeInt((double(y) - layer.OffsetY - SAWMILL_TOP) / SAWMILL_CELL_SIZE);
    return column >= 0 && column < SAWMILL_COLUMNS && row >= 0 && row < SAWMILL_ROWS;
}

// Returns the first pair found, searching layers from the top and cells in order. The second stone
// is only looked for on the same layer or lower, which still detects any pair, because its upper
// stone is reached first.
bool FindPair(const sSawMillBoard& board, sStonePlace& first, sStonePlace& second) {
    for (int l1 = SAWMILL_LAYERS - 1; l1 >= 0; l1--) {
        if (board.Layers[l1].Skip)
            continue;
        for (int cell1 = 0; cell1 < SAWMILL_CELLS; cell1++) {
            const int type = board.Layers[l1].Cells[cell1];
            if (type == STONE_NONE ||
                !IsFreeStone(board, l1, cell1 % SAWMILL_COLUMNS, cell1 / SAWMILL_COLUMNS))
                continue;
            for (int l2 = l1; l2 >= 0; l2--) {
                if (board.Layers[l2].Skip)
                    continue;
                for (int cell2 = 0; cell2 < SAWMILL_CELLS; cell2++) {
                    if (board.Layers[l2].Cells[cell2] != type || (l2 == l1 && cell2 == cell1))
                        continue;
                    if (IsFreeStone(board, l2, cell2 % SAWMILL_COLUMNS, cell2 / SAWMILL_COLUMNS)) {
                        first = {l1, cell1};
                        second = {l2, cell2};
                        return true;
                    }
                }
            }
        }
    }
    return false;
}
