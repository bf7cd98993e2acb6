// What the player does with a product in the farm world: picking it from the conveyor,
// dropping it into a matching shadow or into the exit chute, and what a full crate and a full
// complex pay.

#include "IRunningGame.h"
#include "OFarmWorld.h"
#include "OMiniGameIni.h"
#include "OMiniGameRewardTxt.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// A product is picked within this distance of the mouse (squared).
constexpr float PICK_RANGE = 2500;
// The chute takes products at or left of CHUTE_X and at or below CHUTE_Y; they stand in its
// mouth with their pivot at (CHUTE_X, CHUTE_MOUTH_Y) less twice the pivot.
constexpr float CHUTE_X = 150;
// A product counts as in the chute when its position is at x 150 or less and at y 410 or more.
constexpr float CHUTE_Y = 410;
constexpr float CHUTE_MOUTH_Y = 568;
// A hovered shadow shows at this opacity for one step.
constexpr float HOVER_ALPHA = 0.6f;
// A completed complex fades out at this rate; free products fall.
constexpr float SUICIDE_BLEND = -0.007f;
constexpr float SHAKE_FALL = 0.02f;

// The effects of the farm's catalogue.
enum eFarmEffect : int {
    EFFECT_CRATE_FILLED_TEXT = 0,
    EFFECT_CRATE_FULL = 1,
    EFFECT_PUT_DOWN = 3,
    EFFECT_COMPLEX_BONUS = 4,
};

// Drops the depth for the effect and text calls, which take 2D points.
pos2 At(const pos3& position) {
    return {position.x, position.y};
}

} // namespace

// Counts above 4 add nothing more, and counts of 0 or less add nothing. Houses 2 and farms 5 give
// FirstHouse + SecondHouse + all four farm summands. Eight int summands cannot overflow 64 bits.
int64_t FarmMealMultiplier(const OMiniGameIni::sFarm& tuning, int64_t houses, int64_t farms) {
    const int house[] = {tuning.FirstHouse, tuning.SecondHouse, tuning.ThirdHouse,
                         tuning.FourthHouse};
    const int farm[] = {tuning.FirstFarm, tuning.SecondFarm, tuning.ThirdFarm, tuning.FourthFarm};
    int64_t multiplier = 0;
    for (int64_t i = 0; i < 4; i++) {
        if (houses > i)
            multiplier += house[i];
        if (farms > i)
            multiplier += farm[i];
    }
    return multiplier;
}

int64_t FarmMealPayment(int amount, int64_t multiplier) {
    // A multiplier of 0 keeps the crate's base pay instead of zeroing it.
    if (multiplier == 0)
        return amount;
    int64_t payment = 0;
    if (__builtin_mul_overflow(int64_t(amount), multiplier, &payment))
        return (amount < 0) != (multiplier < 0) ? INT64_MIN : INT64_MAX;
    return payment;
}

int FarmMealPaid(int64_t payment) {
    // A saturated 64-bit payment becomes INT32_MAX or INT32_MIN instead of wrapping.
    return int(std::clamp<int64_t>(payment, INT32_MIN, INT32_MAX));
}

OMiniGameBG* OFarmWorld::GetNearestProduction(pos2 p) {
    OMiniGameBG* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    EachProduct([&](OMiniGameBG* product) {
        // Frozen products are skipped. So are products lying in a crate (complex id other than -1)
        // and products drifting in the chute (DriftSpeedX is set by a drop there).
        if (product->IsFrozen() || ComplexIdOf(product) != -1 || product->DriftSpeedX != 0)
            return;
        const float dx = product->position.x - p.x, dy = product->position.y - p.y;
        const float distance = dx * dx + dy * dy;
        // Strict less-than keeps the earlier handle on a tie.
        if (distance < best) {
            best = distance;
            nearest = product;
        }
    });
    // PICK_RANGE is 50 squared. When the nearest eligible product is farther than that, the result
    // is null with no sound, even if it is the only one.
    if (!nearest || best >= PICK_RANGE)
        return nullptr;
    sounds.StartSound(FARM_SOUND_PICK_UP);
    return nearest;
}

int OFarmWorld::GetNearestBoxIdx(OMiniGameBG* product) {
    if (!product)
        return -1;
    int found = -1;
    EachBox([&](OMiniGameBoxBG* shadow) {
        if (found >= 0 || shadow->IsFrozen() || shadow->BoxState != BOX_SHADOW_OPEN ||
            shadow->proto->MatchID != product->proto->MatchID)
            return;
        // This is the shadow's top left, since CreateShadow placed it at the cell corner plus the
        // pivot. Its square spans Size cells, and the product's position must lie inside it, edges
        // included.
        const float left = shadow->position.x - shadow->proto->Pivot.x;
        const float top = shadow->position.y - shadow->proto->Pivot.y;
        const float side = float(BOX_CELL * shadow->proto->Size);
        const pos3& at = product->position;
        // Only the first match in handle order is kept; later shadows are not checked.
        if (at.x >= left && at.x <= left + side && at.y >= top && at.y <= top + side)
            found = shadow->id;
    });
    return found;
}

bool OFarmWorld::DraggedMouseOver(OMiniGameBG* product, bool drop) {
    if (!product)
        return false;
    OMiniGameBoxBG* shadow = Box(GetNearestBoxIdx(product));
    // Box(-1) is null, so without a matching shadow the product is tried against the chute.
    if (!shadow)
        return NearestExitProductionLine(product, drop);
    if (!drop) {
        // Hover only highlights the shadow and never places the product.
        shadow->Alpha = HOVER_ALPHA;
        return false;
    }
    // The product takes the shadow's speed, position, complex id and travel state so it moves with
    // the complex. Its complex id also bars it from being picked again.
    product->SpeedX = shadow->SpeedX;
    product->Placed = true;
    product->position = shadow->position;
    ComplexIdOf(product) = ComplexIdOf(shadow);
    product->TravelState = shadow->TravelState;
    shadow->BoxState = BOX_SHADOW_FILLED;
    const pos2 at = At(shadow->position);
    // Read before StartBoxClose, which removes the crate's filled shadows.
    const int complexId = ComplexIdOf(shadow), crate = OwnerOf(shadow);
    effects.StartEffect(EFFECT_PUT_DOWN, PARTICLE_GROUP_MINIGAME_1, at);
    sounds.StartSound(FARM_SOUND_PUT_DOWN);
    const bool full = IsBoxFull(complexId, crate);
    if (full) {
        StartBoxClose(crate, true);
        effects.StartEffect(EFFECT_CRATE_FULL, PARTICLE_GROUP_MINIGAME_1, at);
    }
    // The put-down sound plays on every drop; this second sound tells a full crate from a partial
    // one.
    sounds.StartSound(full ? FARM_SOUND_CRATE_FULL : FARM_SOUND_INTO_CRATE);
    return true;
}

bool OFarmWorld::NearestExitProductionLine(OMiniGameBG* product, bool drop) {
    if (!product || product->position.x > CHUTE_X || product->position.y < CHUTE_Y)
        return false;
    const pos2 pivot = product->proto->Pivot;
    const pos2 target{CHUTE_X - pivot.x, CHUTE_MOUTH_Y - pivot.y};
    bool busy = false;
    EachProduct([&](OMiniGameBG* other) {
        // The mouth is busy while another placed, drifting product's right side (x plus twice its
        // pivot) still reaches the target's x. While it is busy, neither hover nor drop moves the
        // product.
        if (other->Placed && other->DriftSpeedX != 0 &&
            other->position.x + 2 * other->proto->Pivot.x >= target.x)
            busy = true;
    });
    if (busy)
        return false;
    // Hover snaps the product into the mouth but returns false; only a drop places it.
    product->SetPos(target);
    if (!drop)
        return false;
    product->Placed = true;
    product->SpeedX = 0;
    // The conveyor speed stops and a drift at the prototype's scroll speed takes over; the nonzero
    // drift keeps the product from being picked again.
    product->DriftSpeedX = product->proto->ScrollSpeedX;
    return true;
}

bool OFarmWorld::IsBoxFull(int complexId, int crateHandle) {
    bool any = false, all = true;
    EachBox([&](OMiniGameBoxBG* shadow) {
        // The crate itself has owner -1 and is never counted; frozen shadows are skipped.
        if (shadow->IsFrozen() || ComplexIdOf(shadow) != complexId ||
            OwnerOf(shadow) != crateHandle)
            return;
        any = true;
        all = all && shadow->BoxState == BOX_SHADOW_FILLED;
    });
    // A crate with no shadows counts as not full.
    return any && all;
}

void OFarmWorld::StartBoxClose(int crateHandle, bool showText) {
    OMiniGameBoxBG* crate = Box(crateHandle);
    // Only an open crate closes, so a second call for the same crate does nothing.
    if (!crate || crate->BoxState != BOX_EMPTY)
        return;
    EachBox([&](OMiniGameBoxBG* shadow) {
        if (OwnerOf(shadow) == crateHandle && shadow->BoxState == BOX_SHADOW_FILLED)
            RemoveEntityFromDim(shadow);
    });
    // The closed crate takes the open crate's place and copies its complex id, size, speed and
    // travel state so it keeps moving with the complex.
    OMiniGameBoxBG* closed = CreateStandardBox(crate->proto->BoxTopEnt.c_str(), crate->position);
    if (!closed)
        return;
    const int complexId = ComplexIdOf(crate);
    ComplexIdOf(closed) = complexId;
    closed->BoxState = BOX_CLOSED;
    ComplexWidthOf(closed) = ComplexWidthOf(crate);
    ComplexHeightOf(closed) = ComplexHeightOf(crate);
    closed->SpeedX = crate->SpeedX;
    closed->TravelState = crate->TravelState;

    // The products lying in the crate's picture go with it.
    const float x = crate->position.x, y = crate->position.y;
    const float width = crate->proto->picture.GetWidth();
    const float height = crate->proto->picture.GetHeight();
    EachProduct([&](OMiniGameBG* product) {
        const pos3& at = product->position;
        // Products of this complex whose position lies in the crate's picture rectangle go with
        // the crate; the right and bottom edges are excluded.
        if (ComplexIdOf(product) == complexId && at.x >= x && at.x < x + width && at.y >= y &&
            at.y < y + height)
            RemoveEntityFromDim(product);
    });

    // The text drifts with the complex and stands still when the complex has stopped.
    const float speed = crate->TravelState == TRAVEL_STOPPED ? 0 : crate->SpeedX;
    const int size = crate->proto->Size;
    const OMiniGameIni::sFarm& tuning = gMiniGameIni.Farm;
    // Sizes 1..3 pay Box1x1, Box2x2 or Box3x3 times the kingdom's multiplier; any other size pays
    // nothing.
    if (size >= 1 && size <= 3)
        AddResource(size == 1 ? tuning.Box1x1 : size == 2 ? tuning.Box2x2 : tuning.Box3x3, false);
    if (showText)
        ShowCrateFilled({x + float(28 * size), y + float(28 * size)}, speed);
    RemoveEntityFromDim(crate);

    // The check covers every crate-list entity of the complex, so any entity of it that is not
    // BOX_CLOSED keeps the result false.
    if (IsBoxComplexFull(complexId)) {
        SetBoxComplexIDTravelState(TRAVEL_LEAVING, complexId);
        BoxComplexSuicide(complexId);
        StartProductionShake();
        FullComplexBonus();
        if (gRunningGame)
            gRunningGame->CallEventFunction("OnBoxComplexCompleted");
    }
}

bool OFarmWorld::IsBoxComplexFull(int complexId) {
    bool any = false, all = true;
    EachBox([&](OMiniGameBoxBG* box) {
        if (ComplexIdOf(box) != complexId)
            return;
        any = true;
        // Unlike IsBoxFull, there is no frozen check; a complex with no entities is not full.
        all = all && box->BoxState == BOX_CLOSED;
    });
    return any && all;
}

void OFarmWorld::BoxComplexSuicide(int complexId) {
    EachBox([complexId](OMiniGameBoxBG* box) {
        if (ComplexIdOf(box) == complexId)
            box->BlendSpeed = SUICIDE_BLEND;
    });
}

void OFarmWorld::StartProductionShake() {
    EachProduct([](OMiniGameBG* product) {
        // Every product that is neither frozen nor dragged stops its horizontal move and falls at
        // 0.02.
        if (product->IsFrozen() || product->Dragged)
            return;
        product->SpeedX = 0;
        product->SpeedY = SHAKE_FALL;
        product->FallSpeed = SHAKE_FALL;
    });
}

void OFarmWorld::FullComplexBonus() {
    // The bonus is paid plain, without the kingdom's multiplier.
    AddResource(gMiniGameIni.Farm.FullComplex, true);
    if (rewardText)
        rewardText->Start();
    effects.StartEffect(EFFECT_COMPLEX_BONUS, PARTICLE_GROUP_MINIGAME_1);
    sounds.StartSound(FARM_SOUND_COMPLEX_BONUS);
}

bool OFarmWorld::ShowCrateFilled(pos2 pos, float speedX) {
    // The effect and sound start even when the text entity cannot be made; the result only tells
    // whether the text exists.
    effects.StartEffect(EFFECT_CRATE_FILLED_TEXT, PARTICLE_GROUP_MINIGAME_1, pos);
    sounds.StartSound(FARM_SOUND_CRATE_FILLED_TEXT);
    OMiniGameBG* text = CreateStandardBG("crate_filled.ent", {pos.x, pos.y, 0});
    if (!text)
        return false;
    text->SpeedX = speedX;
    text->BlendSpeed = text->proto->BlendSpeed;
    return true;
}

void OFarmWorld::AddResource(int amount, bool plain) {
    int64_t payment = amount;
    if (!plain) {
        const sKingdomFigures kingdomNow = kingdom.Figures();
        // Houses count when not taken by pirates; farms when watered and not taken.
        const int64_t houses =
            int64_t(kingdomNow.NumHouses) - kingdomNow.NumFarms - kingdomNow.PiratedHouses;
        const int64_t farms = int64_t(kingdomNow.NumFarms) -
                              std::max(kingdomNow.NotWateredFarms, kingdomNow.PiratedFarms);
        payment = FarmMealPayment(amount, FarmMealMultiplier(gMiniGameIni.Farm, houses, farms));
    }
    kingdom.Pay(RESOURCE_MEAL, FarmMealPaid(payment));
}
