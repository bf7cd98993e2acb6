#pragma once
// The kingdom clock: whole ticks of a fixed length (20 ms at game speed 1, 50 a game second)
// run from the millisecond clock, apart from the main loop's steps. After a short delay (up to
// 100 ms) the missed ticks are caught up, the rest below one step carried to the next update;
// after a longer gap, or when the clock went back, one tick runs and the time base jumps to now.
//
// One tick: the water rule, the world's tick, then the script host's (which acts once per game
// second, on ticks 0, 50, 100...), then the count goes up. Paused, a tick only moves the time
// base, so resuming runs no burst of old ticks. The world is drawn after the ticks of each
// update while the clock is visible; a mini-game hides it and the ticks go on behind.

#include "IKingdomClock.h"
#include "sResources.h"

#include <cstdint>
#include <cstdio>
#include <functional>

class OWorld;

class OGameLogic final : public IKingdomClock {
public:
    // Water stays at this in the first three missions.
    static constexpr int FULL_WATER = sResources::MAX_WATER;
    // From the fourth mission on, a built water mill loses one water per farm every this many
    // ticks (50 game seconds), from the first tick.
    static constexpr uint64_t WATER_TICKS = 2500;
    // Delays up to this many ms are caught up tick by tick.
    static constexpr uint64_t CATCH_UP_MS = 100;

    // The step from the profile's GameSpeed; no world until Create.
    OGameLogic();
    // Deletes the world.
    ~OGameLogic();
    OGameLogic(const OGameLogic&) = delete;
    OGameLogic& operator=(const OGameLogic&) = delete;

    // Creates the world at the layout's size (800 × 600), which loads the profile's mission.
    void Create();
    // Runs the ticks that are due, then draws the world while visible.
    void Update();
    // One tick given the time t.
    void GameRefresh(uint64_t t);
    // Stops or resumes the ticks, and the world's particles with them.
    void SetPause(bool pause) override;
    void SetVisible(bool show) { visible = show; }

    // The clock's section of "mission.save": lastRefreshMs and tick ("%llu"), the world's
    // section, "GameLogic_END". A section that does not read sets the profile's LoadError.
    void SaveMissionDuring(FILE* file);
    void LoadMissionDuring(FILE* file);

    uint64_t GetTick() const override { return tick; }
    bool IsPaused() const override { return paused; }
    OWorld* GetWorld() override { return world; }
    void UnFreezePostEffect(const char* protoNamePart) override;

    OWorld* world = nullptr; // owned
    bool paused = false;
    uint64_t lastRefreshMs = 0; // the time of the latest tick; 0 before the first
    uint64_t tick = 0;          // unpaused ticks since the mission started
    bool visible = true;
    uint64_t stepMs; // the tick's length
    // Called before each tick in which the script host acts (OLuaFrame::IsScriptSecond, which
    // the host goes by too), before anything of that tick: the running mission keeps then what
    // a quit may fall back on. Such a point between two ticks of one update is as whole as the
    // end of a step.
    std::function<void()> beforeScriptSecond;

private:
    // The profile's water by the rule of its mission.
    void ApplyWaterRule();
    // The section over a save archive (OSaveFields.h), for both directions.
    template <typename Archive> bool Fields(Archive& ar);
};
