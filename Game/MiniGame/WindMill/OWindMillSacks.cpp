// The wind mill's lift with its sacks, and the millstones: the big stone and the grain slots
// that circle it.

#include "IRunningGame.h"
#include "KRandom.h"
#include "OEntityProtoRegistry.h"
#include "OMiniGameIni.h"
#include "OMiniGameRewardTxt.h"
#include "OWindMillWorld.h"
#include "WindMillRules.h"

#include <cmath>

namespace {
const char* const SACK = "bag.ent";
// Every sack needs at least this many grains.
constexpr int SACK_LEAST = 10;
// A sack has arrived within this many pixels of its EndPosY.
constexpr float ARRIVAL_SLACK = 2;
// A new sack waits while a sack's bottom edge is below this y.
constexpr float LIFT_FOOT_Y = 480;
// A full sack leaves to the right at this speed.
constexpr float LEAVING_SPEED = 2.0f;
// The top sack is looked for above this y.
constexpr float TOP_SEARCH_Y = 10000;

// Effects of the wind mill's catalogue and sounds of its table.
constexpr int EFFECT_SACK_FULL = 0, EFFECT_BONUS = 1, EFFECT_BONUS_SPARKLE = 6;
constexpr int SOUND_SACK_FULL = 4, SOUND_BONUS = 5, SOUND_BONUS_CHIME = 7;

// The top edge is position minus pivot; the caller must have checked proto.
float TopEdge(const OMiniGameBagBG* sack) {
    return sack->position.y - sack->proto->Pivot.y;
}
} // namespace

OMiniGameBagBG* OWindMillWorld::TopBag() {
    return At<OMiniGameBagBG>(sacks, GetTopBagIdx());
}

// The big stone is the millstone whose MatchID is 0; the slots carry grain kinds 1 to 5.
OMiniGameMillStone* OWindMillWorld::BigStone() {
    return First<OMiniGameMillStone>(millstones, [](OMiniGameMillStone* stone) {
        return stone->proto && stone->proto->MatchID == 0;
    });
}

OMiniGameAnimBG* OWindMillWorld::Stage(int tag) {
    return First<OMiniGameAnimBG>(stages,
                                  [tag](OMiniGameAnimBG* stage) { return stage->Tag2 == tag; });
}

// The smallest y, highest on screen, wins among unfrozen sacks. Starting at 10000 means a sack at
// or below that is never the top. The id returned is the handle that At takes.
int OWindMillWorld::GetTopBagIdx() {
    int top = -1;
    float highest = TOP_SEARCH_Y;
    Each<OMiniGameBagBG>(sacks, [&](OMiniGameBagBG* sack) {
        if (!sack->frozen && sack->position.y < highest) {
            highest = sack->position.y;
            top = sack->id;
        }
    });
    return top;
}

bool OWindMillWorld::IsAvailableBag() {
    const OMiniGameBagBG* top = TopBag();
    // EndPosY 100: a sack at y 102 has arrived, one at 102.5 has not.
    return top && top->proto && float(top->proto->EndPosY) >= top->position.y - ARRIVAL_SLACK;
}

bool OWindMillWorld::BagIsFull() {
    const OMiniGameBagBG* top = TopBag();
    // Number is counted down by BagAmountDec as grains go into slots, so 0 means full.
    return top && top->Number == 0;
}

bool OWindMillWorld::PossibleBag() {
    return !First<OMiniGameBagBG>(sacks, [](OMiniGameBagBG* sack) {
        // The bottom edge is the top edge plus height. At y 500 with pivot 40 and height 60 the
        // edge is at 520, past 480, so there is no room.
        return !sack->frozen && sack->proto &&
               TopEdge(sack) + sack->proto->picture.GetHeight() > LIFT_FOOT_Y;
    });
}

bool OWindMillWorld::StartBag(int range, float y) {
    auto* sack = static_cast<OMiniGameBagBG*>(
        CreateStandard(&OEntityProtoRegistry::CreateDefaultMiniGameBagBGDesc, SACK, {}));
    if (!sack)
        return false;
    // Play passes -1, which keeps the prototype's height.
    if (y > 0)
        sack->position.y = y;
    // With range 3 the sack needs 10, 11 or 12 grains; with range 0 or less it needs 10.
    sack->Number = (range > 0 ? KRandom::next() % range : 0) + SACK_LEAST;
    sack->TravelState = SACK_RISING;
    sack->SpeedX = 0;
    sack->SpeedY = sack->proto ? sack->proto->ScrollSpeedY : 0;
    return true;
}

void OWindMillWorld::SetBagSpeedY(int handle) {
    OMiniGameBagBG* sack = At<OMiniGameBagBG>(sacks, handle);
    if (!sack || !sack->proto)
        return;
    // Smaller y is higher, so a sack at or above EndPosY is at the top.
    if (sack->position.y <= float(sack->proto->EndPosY)) {
        sack->SpeedY = 0;
        // The handover happens only on the first arrival; later steps at the top only keep the
        // sack still.
        if (sack->TravelState == SACK_RISING) {
            SetMillStoneAmount(sack->Number);
            sack->TravelState = SACK_AT_TOP;
        }
        return;
    }
    // Searches towards smaller y, the sack above, and skips none, so frozen or leaving sacks still
    // block.
    OMiniGameBagBG* ahead = Ahead<OMiniGameBagBG>(
        sacks, sack, [](const pos3& p) { return p.y; },
        [](const OMiniGameBagBG*) { return false; });
    // The sack waits while the sack above has its bottom edge (height truncated) at or past this
    // sack's position.
    if (ahead && ahead->proto &&
        TopEdge(ahead) + std::trunc(ahead->proto->picture.GetHeight()) >= sack->position.y) {
        sack->SpeedY = 0;
        return;
    }
    sack->SpeedY = sack->proto->ScrollSpeedY;
    // Each rising sack restarts the lift's stage; StopVerticalTransport stops it only when no sack
    // moves.
    StartVerticalTransport();
}

void OWindMillWorld::StartVerticalTransport() {
    if (IsPaused())
        return;
    if (OMiniGameAnimBG* lift = Stage(STAGE_LIFT))
        lift->MoveEnabled = 1;
}

void OWindMillWorld::StopVerticalTransport() {
    // With no sacks at all, the stage is left as it is.
    if (List(sacks).live == 0)
        return;
    if (First<OMiniGameBagBG>(sacks, [](OMiniGameBagBG* sack) { return sack->SpeedY != 0; }))
        return;
    if (OMiniGameAnimBG* lift = Stage(STAGE_LIFT))
        lift->MoveEnabled = 0;
}

void OWindMillWorld::BagAmountDec() {
    OMiniGameBagBG* top = TopBag();
    if (top && top->Number > 0)
        top->Number--;
}

bool OWindMillWorld::BagOut() {
    OMiniGameBagBG* top = TopBag();
    // Play calls this on every step the top sack is full. A leaving sack answers false, so it pays
    // only once.
    if (!top || top->TravelState == SACK_LEAVING)
        return false;
    effects.StartEffect(EFFECT_SACK_FULL, PARTICLE_GROUP_MINIGAME_1);
    sounds.StartSound(SOUND_SACK_FULL);
    if (gRunningGame)
        gRunningGame->CallEventFunction("OnSackCompleted");
    Pay(gMiniGameIni.Windmill.BagFull);
    // BonusEarned stays true unless a grain was recycled since the last full sack. A sack without
    // a bonus sets it back for the next one.
    if (BonusEarned) {
        Pay(gMiniGameIni.Windmill.BagFullBonus);
        effects.StartEffect(EFFECT_BONUS, PARTICLE_GROUP_MINIGAME_1);
        sounds.StartSound(SOUND_BONUS);
        effects.StartEffect(EFFECT_BONUS_SPARKLE, PARTICLE_GROUP_MINIGAME_1);
        sounds.StartSound(SOUND_BONUS_CHIME);
        if (rewardText)
            rewardText->Start();
    } else {
        BonusEarned = true;
    }
    top->SpeedY = 0;
    top->SpeedX = LEAVING_SPEED;
    top->TravelState = SACK_LEAVING;
    // The big stone stops spinning on the grains of the sack that left.
    MillStoneClear();
    return true;
}

// The slots (MatchID not 0) are counted first, so SlotShare can split the amount by each slot's
// index in walk order.
void OWindMillWorld::SetMillStoneAmount(int amount) {
    int slots = 0;
    Each<OMiniGameMillStone>(millstones, [&slots](OMiniGameMillStone* stone) {
        slots += stone->proto && stone->proto->MatchID != 0;
    });
    int index = 0;
    Each<OMiniGameMillStone>(millstones, [&](OMiniGameMillStone* stone) {
        if (!stone->proto || stone->proto->MatchID == 0)
            return;
        stone->CornsCounter = SlotShare(amount, index++, slots);
        stone->Angle = float(stone->proto->InitAngle);
        stone->position = {stone->proto->InitPos.x, stone->proto->InitPos.y, 0};
        // Unfreezing shows a slot again, back at its prototype's angle and place, after a frozen
        // sack or a slot emptied to 0.
        stone->Freeze(false);
    });
}

void OWindMillWorld::MillStoneInc() {
    if (OMiniGameMillStone* stone = BigStone())
        stone->IncCornsCounter(SpinSteps(stone->proto->RotateMaxSpeed, stone->proto->RotateSpeed));
}

void OWindMillWorld::MillStoneClear() {
    if (OMiniGameMillStone* stone = BigStone())
        stone->SpinCounter = 0;
}

// Each step takes one from the big stone's counter; StoneSpeed gives a speed that depends on
// whether SpinCounter is still above 0. Without a big stone every millstone gets 0.
void OWindMillWorld::SetMillStoneRotateSpeed() {
    float speed = 0;
    if (OMiniGameMillStone* stone = BigStone()) {
        stone->DecCornsCounter();
        speed = StoneSpeed(stone->TurnSpeed, stone->proto->RotateSpeed,
                           stone->proto->RotateMaxSpeed, stone->SpinCounter > 0);
    }
    Each<OMiniGameMillStone>(millstones,
                             [speed](OMiniGameMillStone* stone) { stone->TurnSpeed = speed; });
}
