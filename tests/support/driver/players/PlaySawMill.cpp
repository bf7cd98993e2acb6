// The saw mill's player and readings. The player: in play, it takes the pair the world's hint would
// show, one click a stone. A shown hint is taken by clicking its first stone; a stone selected
// outside the hint's pair is clicked again to put it down.

#include "MiniGamePlayers.h"
#include "OSawMillGame.h"
#include "OSawMillWorld.h"
#include "SawMillBoard.h"

#include <optional>
#include <string>

namespace {

// The stone a click at pos takes: the board's top free stone whose cell holds the point, found
// as the world's mouse rule finds it.
std::optional<sStonePlace> StoneUnder(const sSawMillBoard& board, pos2 pos) {
    for (int layer = SAWMILL_LAYERS - 1; layer >= 0; layer--) {
        const sLayer& cells = board.Layers[layer];
        if (cells.Skip)
            continue;
        int column = 0, row = 0;
        if (!CellAt(cells, pos.x, pos.y, column, row))
            continue;
        if (cells.Cells[SAWMILL_COLUMNS * row + column] != STONE_NONE &&
            IsFreeStone(board, layer, column, row))
            return sStonePlace{layer, SAWMILL_COLUMNS * row + column};
    }
    return std::nullopt;
}

// A point of the stone's cell that a click takes it at: the middle, else another point of the
// cell on the board that no stone above covers.
std::optional<PlayerGesture> ClickOn(OMiniGame& game, const sSawMillBoard& board,
                                     sStonePlace stone) {
    const sLayer& layer = board.Layers[stone.layer];
    const float left =
        float(SAWMILL_LEFT + layer.OffsetX + SAWMILL_CELL_SIZE * (stone.cell % SAWMILL_COLUMNS));
    const float top =
        float(SAWMILL_TOP + layer.OffsetY + SAWMILL_CELL_SIZE * (stone.cell / SAWMILL_COLUMNS));
    for (float dy : {20.f, 5.f, 35.f}) {
        for (float dx : {20.f, 5.f, 35.f}) {
            const pos2 at{left + dx, top + dy};
            if (OnSawMillBoard(at.x, at.y) && StoneUnder(board, at) == stone)
                return PlayerGesture{PlayerGesture::Click, OnWindow(game, at), {}};
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<PlayerGesture> PlaySawMill(OMiniGame& game) {
    auto* mill = dynamic_cast<OSawMillGame*>(&game);
    if (!mill || !mill->logic || mill->GameLogic().state != OSawMillGameLogic::STATE_PLAY)
        return std::nullopt;
    const OSawMillWorld* world = mill->GameLogic().world;
    if (!world)
        return std::nullopt;
    const sSawMillBoard& board = world->board;
    const sStonePlace selected{world->FirstLayer, world->FirstCell};
    if (world->FirstLayer >= 0 && world->SecondLayer >= 0)
        return ClickOn(game, board, selected); // the hint's pair: one click takes it
    sStonePlace first, second;
    if (!FindPair(board, first, second))
        return std::nullopt;
    if (world->FirstLayer < 0)
        return ClickOn(game, board, first);
    if (selected == first || selected == second)
        return ClickOn(game, board, selected == first ? second : first);
    return ClickOn(game, board, selected);
}

std::optional<std::string> ReadSawMill(OMiniGame& game, std::string_view name) {
    auto* mill = dynamic_cast<OSawMillGame*>(&game);
    const OSawMillWorld* world = mill && mill->logic ? mill->GameLogic().world : nullptr;
    if (!world)
        return std::nullopt;
    if (name == "stones") {
        // The stones the board holds, in the layers in play.
        int stones = 0;
        for (const sLayer& layer : world->board.Layers) {
            for (int cell = 0; cell < SAWMILL_CELLS && !layer.Skip; cell++)
                stones += layer.Cells[cell] != STONE_NONE ? 1 : 0;
        }
        return std::to_string(stones);
    }
    if (name == "timebar") // the time bar's pixels left, of 480
        return std::to_string(mill->GameLogic().TimeBarPixels);
    if (name == "hint") // 1 while the hint's pair is shown
        return world->FirstLayer >= 0 && world->SecondLayer >= 0 ? "1" : "0";
    return std::nullopt;
}
