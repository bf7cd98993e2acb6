// The kingdom clock: ticks from the millisecond clock, the pause, the water rule and the order
// of a tick's parts. The clocks here have no world; the game's tests run one with its world.

#include "OGameLogic.h"
#include "KingdomHarness.h"
#include "OGameViewBase.h"
#include "OLuaFrame.h"

#include <gtest/gtest.h>

namespace {

// A clock without a world on the fake millisecond clock, which starts at 1000.
struct ClockTest : testing::Test {
    void SetAt(uint64_t ms) { kingdom.folders.app->setMilliseconds(ms); }
    void Advance(uint64_t ms) { kingdom.folders.app->advanceMilliseconds(ms); }

    KingdomHarness kingdom{std::vector<std::string>{}};
};

TEST_F(ClockTest, DelaysUpTo100MsAreCaughtUpAndLongerOnesRunOneTick) {
    struct Case {
        uint64_t gap;
        uint64_t ticks;
        uint64_t timeBase;
    };
    const Case cases[] = {
        {0, 0, 1000},   {19, 0, 1000},   {20, 1, 1020},
        {59, 2, 1040},  {100, 5, 1100}, // the longest delay still caught up
        {101, 1, 1101}, {5000, 1, 6000},
    };
    for (const Case& c : cases) {
        SetAt(1000);
        OGameLogic clock;
        ASSERT_EQ(clock.stepMs, 20u);
        clock.Update();
        EXPECT_EQ(clock.tick, 1u) << "the first update runs one tick";
        EXPECT_EQ(clock.lastRefreshMs, 1000u);
        Advance(c.gap);
        clock.Update();
        EXPECT_EQ(clock.tick, 1 + c.ticks) << "gap " << c.gap;
        EXPECT_EQ(clock.lastRefreshMs, c.timeBase) << "gap " << c.gap;
    }
}

TEST_F(ClockTest, TheRestBelowOneStepCarriesOver) {
    OGameLogic clock;
    clock.Update();
    Advance(59);
    clock.Update();
    EXPECT_EQ(clock.tick, 3u);
    Advance(1); // 19 + 1: one more step
    clock.Update();
    EXPECT_EQ(clock.tick, 4u);
    EXPECT_EQ(clock.lastRefreshMs, 1060u);
}

TEST_F(ClockTest, AClockThatGoesBackRunsOneTickAtTheNewTime) {
    for (uint64_t start : {uint64_t(1000), uint64_t(0xFFFFFFF0)}) {
        SetAt(start);
        OGameLogic clock;
        clock.Update();
        SetAt(start == 1000 ? 400 : 5); // back, or the 32-bit clock wrapped
        clock.Update();
        EXPECT_EQ(clock.tick, 2u) << start;
        EXPECT_EQ(clock.lastRefreshMs, start == 1000 ? 400u : 5u) << start;
    }
}

TEST_F(ClockTest, TheStepFollowsTheGameSpeed) {
    const std::pair<int, uint64_t> cases[] = {
        {1, 20}, {2, 10}, {3, 6}, {20, 1}, {21, 1}, // 0.95 ms counts as 1
        {0, 20},                                    // no speed counts as 1
        {-1, 1},                                    // read as unsigned: very fast
    };
    for (const auto& [speed, step] : cases) {
        gProfile.GameSpeed = speed;
        EXPECT_EQ(OGameLogic().stepMs, step) << speed;
    }
}

// The clock drives a script host whose every second counts in `seconds`.
TEST_F(ClockTest, PausedTheTimeBaseFollowsAndNothingMovesOrBurstsAfter) {
    gProfile.Mission = 1;
    kingdom.folders.WriteData("missions/01/script_01.lua",
                              "seconds = 0\nfunction OnEverySecond() seconds = seconds + 1 end\n");
    OGameLogic clock;
    OGameViewBase view;
    OLuaFrame host(&clock, &view);
    host.Create();
    clock.Update();
    // The host saw tick 0 before the count went up: its first second ran.
    EXPECT_TRUE(host.state->Run("assert(seconds == 1)")) << host.LastScriptError();
    clock.SetPause(true);
    for (int i = 0; i < 100; i++) {
        Advance(20);
        clock.Update();
    }
    EXPECT_EQ(clock.tick, 1u);
    EXPECT_EQ(clock.lastRefreshMs, 3000u);
    clock.SetPause(false);
    Advance(20);
    clock.Update();
    EXPECT_EQ(clock.tick, 2u) << "resuming runs no burst of the paused time";
    for (int i = 0; i < 48; i++) {
        Advance(20);
        clock.Update();
    }
    EXPECT_TRUE(host.state->Run("assert(seconds == 1)"));
    Advance(20);
    clock.Update();
    EXPECT_EQ(clock.tick, 51u);
    EXPECT_TRUE(host.state->Run("assert(seconds == 2)")) << "tick 50 is the next second";
}

// Before each tick of a game second of the script host the clock says so, also where that tick
// is not the first of an update (a late frame catching up), and never while paused. The host
// counts its seconds: none of that second has run yet when the clock says so. The clock speaks
// before the very ticks in which the host acts, and before no other.
TEST_F(ClockTest, EachGameSecondOfTheScriptIsAnnouncedBeforeItsTick) {
    gProfile.Mission = 1;
    kingdom.folders.WriteData("missions/01/script_01.lua",
                              "seconds = 0\nheard = {}\n"
                              "function OnEverySecond() seconds = seconds + 1 end\n");
    OGameLogic clock;
    OGameViewBase view;
    OLuaFrame host(&clock, &view);
    host.Create();
    std::vector<uint64_t> said; // the ticks
    clock.beforeScriptSecond = [&] {
        said.push_back(clock.tick);
        EXPECT_TRUE(host.state->Run("table.insert(heard, seconds)"));
    };
    const uint64_t gaps[] = {100, 60, 20, 40, 100, 100, 20};
    for (int i = 0; clock.tick < 160; i++) {
        clock.Update();
        Advance(gaps[i % 7]);
    }
    clock.SetPause(true);
    for (int i = 0; i < 100; i++) {
        Advance(20);
        clock.Update();
    }
    EXPECT_EQ(said, (std::vector<uint64_t>{0, 50, 100, 150}));
    EXPECT_TRUE(host.state->Run("assert(table.concat(heard, ' ') == '0 1 2 3')"));

    // Tick by tick, from counts a save may hold (not whole seconds), through a pause and a
    // resume: the clock speaks before exactly the ticks in which the host acts.
    ASSERT_TRUE(host.state->Run("acted = {}\n"
                                "function OnEverySecond() table.insert(acted, now) end"));
    said.clear();
    std::string expected;
    clock.SetPause(false);
    for (uint64_t start : {uint64_t(1234), uint64_t(99), uint64_t(0)}) {
        clock.tick = start;
        for (int i = 0; i < 130; i++) {
            if (i == 40)
                clock.SetPause(true);
            if (i == 60)
                clock.SetPause(false);
            const uint64_t tick = clock.tick;
            const size_t saidBefore = said.size();
            ASSERT_TRUE(host.state->Run("now = " + std::to_string(tick)));
            clock.GameRefresh(clock.lastRefreshMs + clock.stepMs);
            const bool ran = clock.tick != tick;
            EXPECT_EQ(said.size() != saidBefore, ran && OLuaFrame::IsScriptSecond(tick)) << tick;
            if (ran && OLuaFrame::IsScriptSecond(tick))
                expected += (expected.empty() ? "" : " ") + std::to_string(tick);
        }
    }
    EXPECT_TRUE(host.state->Run("assert(table.concat(acted, ' ') == '" + expected + "', " +
                                "table.concat(acted, ' '))"))
        << host.LastScriptError();
    std::string announced;
    for (uint64_t tick : said)
        announced += (announced.empty() ? "" : " ") + std::to_string(tick);
    EXPECT_EQ(announced, expected);
    EXPECT_EQ(expected, "1250 1300 100 150 200 0 50 100");
}

TEST_F(ClockTest, TheWaterRule) {
    struct Case {
        int mission;
        bool waterMill;
        int farms;
        uint64_t tick;
        int water;
        int expected;
    };
    const Case cases[] = {
        {0, false, 0, 7, 5, 100},   {1, true, 3, 0, 0, 100},    {2, true, 3, 2500, 40, 100},
        {3, true, 3, 0, 40, 37},    {3, true, 3, 2500, 40, 37}, {3, true, 3, 5000, 40, 37},
        {3, true, 3, 2499, 40, 40}, {3, true, 3, 2501, 40, 40}, {3, false, 3, 0, 40, 40},
        {3, true, 12, 0, 10, 0},                            // never below 0
        {15, true, 1, 7500, 1, 0},  {-1, true, 2, 0, 5, 3}, // a mission read as unsigned
    };
    for (const Case& c : cases) {
        gProfile.Mission = c.mission;
        gProfile.Buildings.WaterMillBuilt = c.waterMill;
        gProfile.Buildings.NumFarms = c.farms;
        gProfile.Resources.Water = c.water;
        OGameLogic clock;
        clock.tick = c.tick;
        clock.GameRefresh(2000);
        EXPECT_EQ(gProfile.Resources.Water, c.expected)
            << "mission " << c.mission << " tick " << c.tick << " farms " << c.farms;
        EXPECT_EQ(clock.tick, c.tick + 1);
    }
    // A paused tick changes nothing.
    gProfile.Mission = 1;
    gProfile.Resources.Water = 5;
    OGameLogic clock;
    clock.SetPause(true);
    clock.GameRefresh(2000);
    EXPECT_EQ(gProfile.Resources.Water, 5);
    EXPECT_EQ(clock.lastRefreshMs, 2000u);
}

} // namespace
