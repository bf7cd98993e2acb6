// The wind mill's player: in play, with no grain held, it carries the grain furthest along the
// conveyor whose kind has a shown slot to that slot.

#include "MiniGamePlayers.h"
#include "OWindMillGame.h"
#include "WindMillMoves.h"

#include <optional>
#include <vector>

std::optional<PlayerGesture> PlayWindMill(OMiniGame& game) {
    auto* mill = dynamic_cast<OWindMillGame*>(&game);
    if (!mill || !mill->logic || !mill->view)
        return std::nullopt;
    OWindMillGameLogic& logic = mill->GameLogic();
    OWindMillWorld* world = logic.world.get();
    if (!world || logic.state != OWindMillGameLogic::STATE_PLAY || world->IsPaused() ||
        mill->GameView().dragMode)
        return std::nullopt;
    std::vector<sMillThing> grains, slots;
    // On the line: neither held nor falling, as the mouse picks them.
    world->Each<OMiniGameBG>(world->grains, [&grains](OMiniGameBG* grain) {
        if (grain->proto && !grain->frozen && !grain->Dragged && grain->FallSpeed == 0)
            grains.push_back({{grain->position.x, grain->position.y}, grain->proto->MatchID});
    });
    world->Each<OMiniGameMillStone>(world->millstones, [&slots](OMiniGameMillStone* slot) {
        if (slot->proto && !slot->frozen && slot->proto->MatchID > 0)
            slots.push_back({{slot->position.x, slot->position.y}, slot->proto->MatchID});
    });
    const auto drop = NextGrainDrop(grains, slots);
    if (!drop)
        return std::nullopt;
    return PlayerGesture{PlayerGesture::Drag, OnWindow(game, drop->grain),
                         OnWindow(game, drop->slot)};
}
