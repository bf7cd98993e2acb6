/*
 * Runs the kingdom clock: Update turns elapsed milliseconds into fixed ticks. Each tick applies
 * the water rule, advances the world and the script host, then counts up. The clock owns the world
 * it creates and deletes it. Saving and loading share one Fields template, so both directions keep
 * the same order of values.
 */
#include "OGameLogic.h"

#include "KMiscTools.h"
#include "OLuaFrame.h"
#include "OParticleFrame.h"
#include "OProfile.h"
#include "OSaveFields.h"
#include "OWorld.h"
#include "pos2.h"

namespace {

const char* const END_WORD = "GameLogic_END";

// 1000 / speed / 50 in single precision, truncated; at least 1. A speed of 0 counts as 1
// (the quotient would be infinite, and converting it undefined).
uint64_t StepFromSpeed(int gameSpeed) {
    // A negative speed becomes a huge unsigned value, so the step truncates to 0 and becomes 1.
    unsigned speed = unsigned(gameSpeed);
    if (speed == 0)
        speed = 1;
    // Speed 1 gives 20 ms, speed 2 gives 10, and speed 3 gives 6.67, truncated to 6.
    uint64_t step = uint64_t(1000.0f / float(speed) / 50.0f);
    return step == 0 ? 1 : step;
}

} // namespace

OGameLogic::OGameLogic() : stepMs(StepFromSpeed(gProfile.GameSpeed)) {}

OGameLogic::~OGameLogic() {
    delete world;
    world = nullptr;
}

void OGameLogic::Create() {
    world = new OWorld;
    world->Create(unsigned(WINDOWSIZE.x), unsigned(WINDOWSIZE.y));
}

void OGameLogic::Update() {
    const uint64_t now = KMiscTools::getMilliseconds();
    if (lastRefreshMs == 0) {
        GameRefresh(now);
    } else if (now - lastRefreshMs <= CATCH_UP_MS) {
        // Each tick is stamped one step after the last, not at now: with last 1000, now 1045 and a
        // 20 ms step, ticks run at 1020 and 1040 and 5 ms carry over.
        while (now - lastRefreshMs >= stepMs)
            GameRefresh(lastRefreshMs + stepMs);
    } else {
        // A long gap, or the clock went back (the difference wraps to a huge value).
        GameRefresh(now);
    }
    if (visible && world)
        world->Render();
}

void OGameLogic::GameRefresh(uint64_t t) {
    if (!paused && OLuaFrame::IsScriptSecond(tick) && beforeScriptSecond)
        beforeScriptSecond();
    lastRefreshMs = t;
    if (paused)
        return;
    ApplyWaterRule();
    if (world)
        world->GameRefresh();
    if (gLuaFrame)
        gLuaFrame->GameRefresh();
    tick++;
}

void OGameLogic::ApplyWaterRule() {
    sResources& stock = gProfile.Resources;
    // The unsigned cast sends a negative mission past 2, so only missions 0 to 2 keep a full well.
    if (unsigned(gProfile.Mission) <= 2) {
        stock.Set(RESOURCE_WATER, FULL_WATER);
        return;
    }
    // Each farm drinks a point of water.
    if (tick % WATER_TICKS == 0 && gProfile.Buildings.WaterMillBuilt)
        stock.Pay(sResourceCost{}.With(RESOURCE_WATER, gProfile.Buildings.NumFarms));
}

void OGameLogic::SetPause(bool pause) {
    paused = pause;
    if (pause)
        gParticleFrame.Pause(PARTICLE_GROUP_WORLD);
    else
        gParticleFrame.UnPause(PARTICLE_GROUP_WORLD);
}

void OGameLogic::UnFreezePostEffect(const char* protoNamePart) {
    if (world)
        world->UnFreezePostEffect(protoNamePart);
}

template <typename Archive> bool OGameLogic::Fields(Archive& ar) {
    return ar.Unsigned64(lastRefreshMs) && ar.Unsigned64(tick) && (!world || Section(ar, *world)) &&
           ar.Word(END_WORD);
}

void OGameLogic::SaveMissionDuring(FILE* file) {
    OSaveWriter out(file);
    Fields(out);
}

void OGameLogic::LoadMissionDuring(FILE* file) {
    OSaveReader in(file);
    if (!Fields(in))
        gProfile.LoadError = true;
}
