// The water mill's well: the water picture shows as much of itself as the level, the spouts
// flow while the water stands above their level, and a full well is rewarded.

#include "OWaterMillWorld.h"

#include "OMiniGameRewardTxt.h"

#include <algorithm>

namespace {
// A spout uncovers or covers itself by this many tenths of a pixel per step.
constexpr int SPOUT_STEP = 4;
// The full well's effect.
constexpr int REWARD_EFFECT = 15;

float Height(const OMiniGameBG* bg) {
    return float(bg->proto->picture.GetHeight());
}

bool IsSpout(const OMiniGameBG* piece) {
    return piece->TagFlag;
}
} // namespace

OMiniGameBG* OWaterMillWorld::WaterSurface() {
    return First<OMiniGameBG>(water, [](OMiniGameBG* piece) { return !IsSpout(piece); });
}

bool OWaterMillWorld::ShowLevel(float& surface) {
    OMiniGameBG* picture = WaterSurface();
    if (!picture)
        return false;
    const float height = Height(picture);
    picture->CutLeft = 0;
    picture->CutTop = height - float(WaterLevel) / 100 * height;
    surface = picture->CutTop + picture->position.y;
    return true;
}

void OWaterMillWorld::SetWaterLevel() {
    WaterLevel = ClampWaterLevel(WaterLevel);
    float surface = 0;
    if (!ShowLevel(surface))
        return;
    if (surface < FULL_WELL_Y) {
        if (firstNotice && !firstNotice->Active && !WellFull)
            StartReward();
        WellFull = true;
    } else {
        WellFull = false;
    }
    Each<OMiniGameBG>(water, [this, surface](OMiniGameBG* spout) {
        if (IsSpout(spout))
            RefreshSpout(spout, surface);
    });
}

void OWaterMillWorld::RefreshSpout(OMiniGameBG* spout, float surface) {
    const bool hasEffect = spout->Tag6 != -1;
    spout->CutTop = float(spout->Tag8) / 10;
    spout->CutLeft = 0;
    if (float(spout->proto->LevelY) > surface) {
        // The water stands above the spout: it flows and uncovers itself.
        if (hasEffect && (spout->frozen || spout->ObjectId == OBJECT_DRY_SPOUT)) {
            effects.RestartEffect(spout->Tag6);
            spout->Freeze(false);
            spout->ObjectId = OBJECT_FLOWING_SPOUT;
        } else {
            spout->Tag8 = std::max(spout->Tag8 - SPOUT_STEP, 0);
        }
    } else if (hasEffect && !spout->frozen) {
        effects.StopEffect(spout->Tag6);
        const int covered = int(Height(spout)) * 10;
        spout->Tag8 += SPOUT_STEP;
        if (spout->Tag8 >= covered) {
            spout->Tag8 = covered;
            spout->Freeze(true);
        }
        spout->ObjectId = OBJECT_DRY_SPOUT;
    }
}

void OWaterMillWorld::SetWaterLevelInit() {
    float surface = 0;
    if (!ShowLevel(surface))
        return;
    Each<OMiniGameBG>(water, [this, surface](OMiniGameBG* spout) {
        if (!IsSpout(spout))
            return;
        spout->Tag8 = 0;
        spout->CutLeft = spout->CutTop = 0;
        if (spout->Tag6 != -1 && float(spout->proto->LevelY) > surface) {
            effects.RestartEffect(spout->Tag6);
            spout->Freeze(false);
            spout->ObjectId = OBJECT_FLOWING_SPOUT;
        }
    });
}

void OWaterMillWorld::StartReward() {
    effects.StartEffect(REWARD_EFFECT, PARTICLE_GROUP_MINIGAME_1);
    sounds.StartSound(WATERMILL_SOUND_REWARD);
    for (OMiniGameRewardTxt* notice : {firstNotice, secondNotice})
        if (notice)
            notice->Start();
}
