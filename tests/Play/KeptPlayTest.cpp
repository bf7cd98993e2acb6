// The play a quit falls back on while something is open: when a step is due to keep it anew,
// and what a text that could not be made leaves.

#include "OKeptPlay.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The steps (counted from 1) at which DueAtStep said yes, over a run of steps in which the clock
// stands or runs as clockStands says, the play kept whenever due when keepWhenDue.
std::vector<int> DueSteps(OKeptPlay& kept, int steps, bool clockStands, bool keepWhenDue) {
    std::vector<int> due;
    for (int step = 1; step <= steps; step++) {
        if (kept.DueAtStep(clockStands)) {
            due.push_back(step);
            if (keepWhenDue)
                kept.Keep("mission\n", "QZ = {}\n", uint64_t(step));
        }
    }
    return due;
}

// Nothing kept: every step is due until the play is kept. Then the clock's game seconds keep it
// while the clock runs, and a step only every game second of steps while it stands, counted
// from the last keeping, also when the play could not be kept then (something open).
TEST(KeptPlay, IsDueUntilKeptThenEveryFiftyStepsWhileTheClockStands) {
    OKeptPlay kept;
    EXPECT_TRUE(kept.Empty());
    EXPECT_EQ(DueSteps(kept, 3, false, false), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(DueSteps(kept, 3, true, true), (std::vector<int>{1}));
    EXPECT_FALSE(kept.Empty());
    EXPECT_EQ(DueSteps(kept, 200, false, true), std::vector<int>{})
        << "the clock keeps it; steps while it runs do not count";
    EXPECT_EQ(DueSteps(kept, 160, true, true), (std::vector<int>{48, 98, 148}))
        << "two steps stood before";
    EXPECT_EQ(DueSteps(kept, 110, true, false), (std::vector<int>{38, 88}))
        << "counted on from step 148, kept or not";
    kept.Keep("mission\n", "QZ = {}\n", 7);
    EXPECT_EQ(DueSteps(kept, 60, true, false), (std::vector<int>{50})) << "counted from a keeping";
}

// A text that could not be made keeps nothing: the play kept before stays whole, and the steps
// are counted on from its keeping.
TEST(KeptPlay, ATextThatCouldNotBeMadeLeavesThePlayKeptBefore) {
    OKeptPlay kept;
    kept.Keep("mission 7\n", "QZ = {t = 7}\n", 7);
    EXPECT_EQ(DueSteps(kept, 10, true, false), std::vector<int>{});
    kept.Keep("", "QZ = {t = 9}\n", 9);
    EXPECT_FALSE(kept.Empty());
    EXPECT_EQ(kept.MissionSave(), "mission 7\n");
    EXPECT_EQ(kept.ScriptSave(), "QZ = {t = 7}\n");
    EXPECT_EQ(kept.Tick(), 7u);
    EXPECT_EQ(DueSteps(kept, 45, true, false), (std::vector<int>{40}));

    // Nothing kept yet: still nothing, and every step is due.
    OKeptPlay none;
    none.Keep("", "QZ = {}\n", 3);
    EXPECT_TRUE(none.Empty());
    EXPECT_EQ(none.ScriptSave(), "");
    EXPECT_EQ(DueSteps(none, 2, false, false), (std::vector<int>{1, 2}));
}

} // namespace
