// The play a quit keeps while something is open: when a step should keep it anew, and what an
// empty text leaves.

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

    // A text that could not be made leaves nothing kept: the next step is due.
    kept.Keep("", "QZ = {}\n", 9);
    EXPECT_TRUE(kept.Empty());
    EXPECT_EQ(DueSteps(kept, 2, false, false), (std::vector<int>{1, 2}));
}

} // namespace
