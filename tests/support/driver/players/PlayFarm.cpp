// The farm's player and readings. The player: in play, it takes the front
// product (the free one standing nearest the belt's end) and drags it onto an open shadow of
// its kind in a crate that has stopped; a product that no stopped crate asks for goes into the
// chute, once the chute is clear. While a complex is still moving in, a product waits on the
// belt unless the line has jammed.

#include "MiniGamePlayers.h"
#include "OFarmGame.h"
#include "OFarmWorld.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// Where a drop into the chute lands: left of its edge and below its top.
constexpr pos2 CHUTE_DROP{100, 500};

bool Free(OMiniGameBG* product) {
    return !product->IsFrozen() && ComplexIdOf(product) == -1 && !product->Placed &&
           !product->Dragged && product->DriftSpeedX == 0 && product->FallSpeed == 0 &&
           product->SpeedY == 0;
}

// The free product nearest the belt's end, once it stands there; null otherwise.
OMiniGameBG* FrontProduct(OFarmWorld& world) {
    OMiniGameBG* front = nullptr;
    world.EachProduct([&](OMiniGameBG* product) {
        if (Free(product) && (!front || product->position.x < front->position.x))
            front = product;
    });
    return front && front->SpeedX == 0 ? front : nullptr;
}

// The middle of the first open shadow for the product in a stopped crate.
std::optional<pos2> ShadowFor(OFarmWorld& world, const OMiniGameBG& product) {
    std::optional<pos2> target;
    world.EachBox([&](OMiniGameBoxBG* shadow) {
        if (target || shadow->IsFrozen() || shadow->BoxState != BOX_SHADOW_OPEN ||
            shadow->TravelState != TRAVEL_STOPPED ||
            shadow->proto->MatchID != product.proto->MatchID)
            return;
        const float half = float(BOX_CELL * shadow->proto->Size) / 2;
        target = pos2{shadow->position.x - shadow->proto->Pivot.x + half,
                      shadow->position.y - shadow->proto->Pivot.y + half};
    });
    return target;
}

// A stopped crate, or one still moving in, waits for products.
bool CratesWaiting(OFarmWorld& world, bool stoppedOnly) {
    bool waiting = false;
    world.EachBox([&](OMiniGameBoxBG* box) {
        if (!box->IsFrozen() && box->BoxState == BOX_EMPTY &&
            (box->TravelState == TRAVEL_STOPPED ||
             (!stoppedOnly && box->TravelState == TRAVEL_MOVING_IN)))
            waiting = true;
    });
    return waiting;
}

bool ChuteBusy(OFarmWorld& world) {
    bool busy = false;
    world.EachProduct([&](OMiniGameBG* product) {
        if (product->Placed && product->DriftSpeedX != 0)
            busy = true;
    });
    return busy;
}

} // namespace

std::optional<PlayerGesture> PlayFarm(OMiniGame& game) {
    auto* farm = dynamic_cast<OFarmGame*>(&game);
    if (!farm || !farm->logic || !farm->view ||
        farm->GameLogic().state != OMiniGameLogic::STATE_PLAY)
        return std::nullopt;
    OFarmWorld* world = farm->GameLogic().world;
    // A product still held (its crate left under it) is dragged on: the press takes nothing
    // new, the moves carry it.
    const OFarmGameView& view = farm->GameView();
    OMiniGameBG* held = view.dragMode ? dynamic_cast<OMiniGameBG*>(view.dragged) : nullptr;
    if (!world || (view.dragMode && !held))
        return std::nullopt;
    OMiniGameBG* product = held ? held : FrontProduct(*world);
    if (!product)
        return std::nullopt;
    const pos2 from = OnWindow(game, {product->position.x, product->position.y});
    if (const auto shadow = ShadowFor(*world, *product))
        return PlayerGesture{PlayerGesture::Drag, from, OnWindow(game, *shadow)};
    const bool wanted = CratesWaiting(*world, false) && !CratesWaiting(*world, true);
    if ((!held && wanted && !world->ProductionLineHalt()) || ChuteBusy(*world))
        return std::nullopt;
    return PlayerGesture{PlayerGesture::Drag, from, OnWindow(game, CHUTE_DROP)};
}

std::optional<std::string> ReadFarm(OMiniGame& game, std::string_view name) {
    auto* farm = dynamic_cast<OFarmGame*>(&game);
    OFarmWorld* world = farm && farm->logic ? farm->GameLogic().world : nullptr;
    if (!world)
        return std::nullopt;
    if (name == "crates") {
        // The sizes of the crates still open, largest first: "3 2 1 1".
        std::vector<int> sizes;
        world->EachBox([&](OMiniGameBoxBG* box) {
            if (!box->IsFrozen() && box->BoxState == BOX_EMPTY)
                sizes.push_back(box->proto->Size);
        });
        std::sort(sizes.rbegin(), sizes.rend());
        std::string text;
        for (int size : sizes)
            text += (text.empty() ? "" : " ") + std::to_string(size);
        return text.empty() ? "none" : text;
    }
    if (name == "level") // the level the next complex is drawn from
        return std::to_string(farm->GameLogic().data->Level());
    return std::nullopt;
}
