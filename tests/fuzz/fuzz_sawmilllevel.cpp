// A saw-mill level file ("minigame/sawmill/%04d.dat") on arbitrary bytes, then the rules on the
// board it gives: every cell is a stone type or empty, offsets stay within +-1000, and a pair
// found is two different free stones of one type.

#include "FuzzCheck.h"
#include "SawMillBoard.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static sSawMillBoard board;
    ReadSawMillLevel(std::string_view(reinterpret_cast<const char*>(data), size), board);
    for (int l = 0; l < SAWMILL_LAYERS; l++) {
        const sLayer& layer = board.Layers[l];
        Check(layer.Depth == -4 * l);
        Check(layer.OffsetX >= -SAWMILL_MAX_OFFSET && layer.OffsetX <= SAWMILL_MAX_OFFSET);
        Check(layer.OffsetY >= -SAWMILL_MAX_OFFSET && layer.OffsetY <= SAWMILL_MAX_OFFSET);
        for (int cell = 0; cell < SAWMILL_CELLS; cell++) {
            Check(layer.Cells[cell] <= STONE_NONVALUE_6);
            Check(layer.StoneIds[cell] == -1);
            // Every place answers, stone or not.
            IsFreeStone(board, l, cell % SAWMILL_COLUMNS, cell / SAWMILL_COLUMNS);
        }
    }
    sStonePlace first, second;
    if (FindPair(board, first, second)) {
        const int type = board.Layers[first.layer].Cells[first.cell];
        Check(type != STONE_NONE && board.Layers[second.layer].Cells[second.cell] == type);
        Check(!(first == second));
        Check(!board.Layers[first.layer].Skip && !board.Layers[second.layer].Skip);
        Check(IsFreeStone(board, first.layer, first.cell % 8, first.cell / 8));
        Check(IsFreeStone(board, second.layer, second.cell % 8, second.cell / 8));
    }
    return 0;
}
