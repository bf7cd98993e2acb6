// The gold mine's player: in play, between drags, it slides the row or column that makes a
// group (gold first) by whole cells, from the middle of one cell to the middle of another.

#include "GoldMineMoves.h"
#include "MiniGamePlayers.h"
#include "OGoldMineGame.h"

#include <optional>

namespace {

pos2 CellCentre(int row, int column) {
    return pos2{GOLDMINE_LEFT + GOLDMINE_CELL_SIZE * (column + 0.5f),
                GOLDMINE_TOP + GOLDMINE_CELL_SIZE * (row + 0.5f)};
}

} // namespace

std::optional<PlayerGesture> PlayGoldMine(OMiniGame& game) {
    auto* mine = dynamic_cast<OGoldMineGame*>(&game);
    if (!mine || !mine->logic)
        return std::nullopt;
    OGoldMineGameLogic& logic = mine->GameLogic();
    if (!logic.world || logic.state != OGoldMineGameLogic::STATE_PLAY || logic.Dragging ||
        logic.world->IsPaused())
        return std::nullopt;
    const auto shift = BestGoldMineShift(logic.world->board);
    if (!shift)
        return std::nullopt;
    // The first cell such that the last is on the board too.
    const int first = shift->cells > 0 ? 1 : GOLDMINE_LINES - 2;
    const int last = first + shift->cells;
    const pos2 from = shift->row ? CellCentre(shift->line, first) : CellCentre(first, shift->line);
    const pos2 to = shift->row ? CellCentre(shift->line, last) : CellCentre(last, shift->line);
    return PlayerGesture{PlayerGesture::Drag, OnWindow(game, from), OnWindow(game, to)};
}
