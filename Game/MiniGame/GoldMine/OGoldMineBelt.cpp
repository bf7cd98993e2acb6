// The gold mine's belt, furnace and no-moves sequence.

#include "GoldMineScenery.h"
#include "OGoldMineWorld.h"
#include "OMiniGameRewardTxt.h"

namespace {
// The belt's ends: a stone at or past them drops off (to the heap on the left, into the
// furnace on the right).
constexpr float HEAP_END_X = 80, FURNACE_END_X = 670;
constexpr float DROP_SPEED_X = 1.6f, DROP_SPEED_Y = 0.8f;
constexpr float BLEND_OUT = -0.02f;
} // namespace

void OGoldMineWorld::CheckStopFall() {
    Each<OMiniGameGoldStone>(stones, [](OMiniGameGoldStone* stone) {
        if (stone->Spline.t >= 1)
            stone->ExtraSpeedX = Score(stone) > 0 ? 1.f : -1.f;
    });
}

void OGoldMineWorld::CheckEndLine() {
    Each<OMiniGameGoldStone>(stones, [this](OMiniGameGoldStone* stone) {
        if (stone->ExtraSpeedX == 0 || stone->ExtraSpeedY != 0)
            return;
        if (stone->ExtraSpeedX < 0 && stone->position.x <= HEAP_END_X) {
            stone->ExtraSpeedX = -DROP_SPEED_X;
            stone->ExtraSpeedY = DROP_SPEED_Y;
            stone->Moving = true;
            if (LeftExits % 3 == 0)
                effects.StartEffect(EFFECT_HEAP_STONE, PARTICLE_GROUP_MINIGAME_1);
            LeftExits += 1;
        } else if (stone->ExtraSpeedX > 0 && stone->position.x >= FURNACE_END_X) {
            stone->ExtraSpeedX = DROP_SPEED_X;
            stone->ExtraSpeedY = DROP_SPEED_Y;
            stone->Moving = true;
            if (RightExits % 3 == 0)
                effects.StartEffect(EFFECT_FURNACE_STONE, PARTICLE_GROUP_MINIGAME_1);
            RightExits += 1;
        }
    });
}

void OGoldMineWorld::CheckOutStone() {
    Each<OMiniGameGoldStone>(stones, [this](OMiniGameGoldStone* stone) {
        if (stone->ExtraSpeedX == 0)
            return;
        const pos3& p = stone->position;
        if (!(p.x <= 0 || p.x >= float(WINDOWSIZE.x) || p.y > float(WINDOWSIZE.y)))
            return;
        if (Score(stone) > 0)
            AddResource(Score(stone), true);
        stone->Delete();
    });
}

void OGoldMineWorld::AddResource(int amount, bool furnaceOnly) {
    if (!furnaceOnly) {
        kingdom.Pay(RESOURCE_GOLD, amount);
        FurnaceFill += amount;
        return;
    }
    OMiniGameBG* bar = nullptr;
    Each<OMiniGameBG>(indicators, [&](OMiniGameBG* bg) {
        if (!bar && bg->ObjectId == GOLDMINE_FURNACE_BAR_OBJECT)
            bar = bg;
    });
    // A bar without a capacity is no bar: it neither fills nor pays a bonus.
    if (!bar || !bar->proto || bar->proto->Capacity <= 0)
        return;
    float ratio = float(FurnaceFill) / float(bar->proto->Capacity);
    if (ratio > 1) {
        FurnaceFill = 0;
        BonusEffect = effects.StartEffect(EFFECT_BONUS, PARTICLE_GROUP_MINIGAME_1);
        BonusPending = true;
        effects.StartEffect(EFFECT_FURNACE_FULL, PARTICLE_GROUP_MINIGAME_1);
        sounds.StartSound(SOUND_FURNACE_FULL);
        if (filledBonus)
            filledBonus->Start();
        ratio = 1;
    }
    const float height = bar->proto->picture.GetHeight();
    bar->CutLeft = 0;
    bar->CutTop = height - ratio * height;
}

void OGoldMineWorld::StartNoMoreMoves() {
    for (const sGoldMineCell& cell : board.Cells)
        if (OMiniGameGoldStone* stone = Stone(cell.stone); stone && Placed(stone))
            stone->BlendSpeed = BLEND_OUT;
    if (noMoves)
        noMoves->Start();
}

bool OGoldMineWorld::WaitingNoMoreMoves() {
    // Ends once the faded stones are gone and the notice has ended; without a notice the
    // stones alone decide.
    bool fading = false;
    Each<OMiniGameGoldStone>(
        stones, [&](OMiniGameGoldStone* stone) { fading = fading || stone->BlendSpeed < 0; });
    if (fading || (noMoves && noMoves->Active))
        return false;
    return true;
}
