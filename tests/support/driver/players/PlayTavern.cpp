// The tavern's player: it takes the waitress's note, reads the order and drags each current
// item's ingredient from its bowl onto the raw pizza; when that bowl or the stack of raw pizzas
// has run out it rings the chef's bell and clicks the question mark over it; it rings the chef's
// bell for the oven and the waitress's bell to serve. A bell already ringing is left alone.

#include "MiniGamePlayers.h"
#include "OTavernGame.h"
#include "OTavernWorld.h"

#include <optional>

namespace {

using Logic = OTavernGameLogic;

std::optional<PlayerGesture> ClickAt(OMiniGame& game, pos2 at) {
    return PlayerGesture{PlayerGesture::Click, OnWindow(game, at), {}};
}

// The first shown entity of a list with the MatchID.
template <typename T> T* Find(OTavernWorld& world, int list, int matchId) {
    return world.First<T>(list, [matchId](T* e) {
        return OTavernWorld::MatchIdOf(e) == matchId && OTavernWorld::Shown(e);
    });
}

pos2 Place(const OMiniGameEntity* entity) {
    return {entity->position.x, entity->position.y};
}

// Its note's middle: the note answers inside its picture.
std::optional<PlayerGesture> TakeOrder(OMiniGame& game, OTavernWorld& world) {
    const OMiniGameBG* note =
        Find<OMiniGameBG>(world, world.statics, OTavernWorld::ROLE_ORDER_NOTE);
    if (!note || !note->proto)
        return std::nullopt;
    return ClickAt(game, {note->position.x + note->proto->picture.GetWidth() / 2,
                          note->position.y + note->proto->picture.GetHeight() / 2});
}

std::optional<PlayerGesture> RingIfSilent(OMiniGame& game, OTavernWorld& world, int bell) {
    const OMiniGameUnit* unit = Find<OMiniGameUnit>(world, world.units, bell);
    if (!unit || int(unit->Frame) != 0)
        return std::nullopt;
    return ClickAt(game, Place(unit));
}

// A point the current item's bowl answers at: a round bowl's middle, else inside its picture
// left of the middle (the salami's right edge does not count).
std::optional<pos2> BowlPoint(OTavernWorld& world, int bowlKind) {
    const OMiniGameUnit* bowl = Find<OMiniGameUnit>(world, world.bowls, bowlKind);
    const sIngredient* ingredient = IngredientOfBowl(bowlKind);
    if (!bowl || !ingredient || bowl->Tag1 == OTavernWorld::MARK_EMPTY)
        return std::nullopt;
    if (ingredient->hitArea == BOWL_HIT_CIRCLE)
        return Place(bowl);
    if (!bowl->proto || bowl->proto->frames.sprites.empty())
        return std::nullopt;
    const OSprite* picture = bowl->proto->frames.sprites.front();
    return pos2{bowl->proto->InitPos.x + picture->GetWidth() / 4,
                bowl->proto->InitPos.y + picture->GetHeight() / 2};
}

// The supply the current item needs: the stack of raw pizzas while none lies on the table,
// else the item's bowl; 0 with no current item.
int NeededSupply(OTavernWorld& world) {
    if (!world.PizzaReady())
        return TAVERN_RAW_PIZZA;
    const int item = world.GetActOrderIdx();
    return item < 0 ? 0 : PizzeriaOrder[size_t(item)].bowlKind;
}

std::optional<PlayerGesture> Play(OMiniGame& game, OTavernWorld& world) {
    const int needed = NeededSupply(world);
    if (needed == 0)
        return std::nullopt;
    const std::optional<pos2> from =
        needed == TAVERN_RAW_PIZZA ? std::nullopt : BowlPoint(world, needed);
    if (!from) // run out: the chef's bell
        return RingIfSilent(game, world, OTavernWorld::ROLE_CHEF_BELL);
    const OMiniGameUnit* pizza = Find<OMiniGameUnit>(world, world.bowls, TAVERN_RAW_PIZZA);
    return PlayerGesture{PlayerGesture::Drag, OnWindow(game, *from), OnWindow(game, Place(pizza))};
}

// The question mark over the supply needed, else the first one shown.
std::optional<PlayerGesture> PickQuestion(OMiniGame& game, OTavernWorld& world) {
    const int needed = NeededSupply(world);
    const OMiniGameBG* first = nullptr;
    const OMiniGameBG* wanted = nullptr;
    world.Each<OMiniGameBG>(world.statics, [&](OMiniGameBG* bg) {
        const int id = OTavernWorld::MatchIdOf(bg);
        if (id < OTavernWorld::ROLE_FIRST_QUESTION || id > OTavernWorld::ROLE_STACK_QUESTION ||
            bg->IsFrozen())
            return;
        if (!first)
            first = bg;
        if (id == needed && !wanted)
            wanted = bg;
    });
    if (!first)
        return std::nullopt;
    return ClickAt(game, Place(wanted ? wanted : first));
}

} // namespace

std::optional<PlayerGesture> PlayTavern(OMiniGame& game) {
    auto* tavern = dynamic_cast<OTavernGame*>(&game);
    if (!tavern || !tavern->logic || !tavern->GameLogic().world)
        return std::nullopt;
    OTavernWorld& world = *tavern->GameLogic().world;
    switch (tavern->GameLogic().state) {
    case Logic::STATE_WAITRESS:
        return TakeOrder(game, world);
    case Logic::STATE_PLAY:
        return Play(game, world);
    case Logic::STATE_QUESTIONS:
        return PickQuestion(game, world);
    case Logic::STATE_ORDER_COMPLETE:
        return RingIfSilent(game, world, OTavernWorld::ROLE_CHEF_BELL);
    case Logic::STATE_BAKED:
        return RingIfSilent(game, world, OTavernWorld::ROLE_WAITRESS_BELL);
    default:
        return std::nullopt;
    }
}
