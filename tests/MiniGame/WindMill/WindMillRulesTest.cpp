/*
 * Tests the wind mill's pure rule functions on their own: which grain kind comes next, how a
 * sack's grains are split over five slots, how many steps the big stone spins, and how its speed
 * changes each step. It also checks the grain names the game data gives for each kind. Random
 * draws come either from a lambda that hands out each case's listed values, or from
 * KRandom::script, so the tests can also check how many draws each rule used.
 */
#include "WindMillRules.h"

#include "KRandom.h"
#include "OWindMillGameData.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Turns 1-based kind numbers into a flag set, so kind 1 sets index 0; Kinds({}) leaves every flag
// false.
WindMillKinds Kinds(std::initializer_list<int> kinds) {
    WindMillKinds flags{};
    for (int kind : kinds)
        flags[size_t(kind - 1)] = true;
    return flags;
}

} // namespace

// NextProduction draws nothing and returns -1 when four or more kinds are open. Otherwise it walks
// the open kinds that are not moving, in ascending kind order, taking one draw per candidate, and
// returns the first whose draw modulo 100 is over 69. For open {2, 3, 5} with draws 69 and 170,
// kind 2 is rejected and kind 3 wins on 170 % 100 = 70, after two draws.
TEST(WindMillRules, TheNextGrainFavoursAnOpenKindNotOnItsWayWhenThreeOrFewerAreOpen) {
    struct Case {
        const char* what;
        WindMillKinds open, moving;
        std::vector<int> draws;
        int kind;
        // Compared with the count of values the lambda handed out, so a rule that draws once too
        // often or too seldom fails the case.
        size_t drawn; // how many draws it took
    };
    const Case cases[] = {
        {"five open: any grain, no draw", Kinds({1, 2, 3, 4, 5}), {}, {99}, -1, 0},
        {"four open: any grain, no draw", Kinds({1, 2, 4, 5}), {}, {99}, -1, 0},
        {"three open, the first draw over 69", Kinds({2, 3, 5}), {}, {70, 0, 0}, 2, 1},
        {"69 is not over 69", Kinds({2, 3, 5}), {}, {69, 170, 0}, 3, 2},
        {"a draw is taken modulo 100", Kinds({2, 3, 5}), {}, {199, 0, 0}, 2, 1},
        {"the moving kind is passed over without a draw",
         Kinds({1, 3, 4}),
         Kinds({1}),
         {75, 0},
         3,
         1},
        {"moving kinds that are not open change nothing",
         Kinds({4}),
         Kinds({1, 2, 3, 5}),
         {80},
         4,
         1},
        {"no draw over 69: any grain", Kinds({1, 2, 3}), Kinds({2}), {10, 69}, -1, 2},
        {"every open kind on its way: any grain", Kinds({1, 5}), Kinds({1, 5}), {99}, -1, 0},
        {"no slot shown: any grain", Kinds({}), {}, {99}, -1, 0},
    };
    for (const Case& c : cases) {
        size_t next = 0;
        // A call past the listed draws fails the case and then returns 0, so the loop still ends
        // cleanly.
        const int kind = NextProduction(c.open, c.moving, [&] {
            EXPECT_LT(next, c.draws.size()) << c.what;
            return next < c.draws.size() ? c.draws[next++] : 0;
        });
        EXPECT_EQ(kind, c.kind) << c.what;
        EXPECT_EQ(next, c.drawn) << c.what;
    }
}

// Every slot gets amount / 5 and the last one also gets the remainder. For 12 that is 2 each with
// 2 left over, so the last slot gets 4; for 4 every fifth is 0 and the last slot gets all 4.
TEST(WindMillRules, ASackSharesItsGrainsFiveWaysWithTheRestToTheLastSlot) {
    struct Case {
        int amount;
        std::vector<int> shares;
    };
    const Case cases[] = {
        {10, {2, 2, 2, 2, 2}}, {11, {2, 2, 2, 2, 3}}, {12, {2, 2, 2, 2, 4}}, {4, {0, 0, 0, 0, 4}}};
    for (const Case& c : cases) {
        std::vector<int> shares;
        for (int slot = 0; slot < 5; slot++)
            shares.push_back(SlotShare(c.amount, slot, 5));
        EXPECT_EQ(shares, c.shares) << c.amount;
    }
    // With fewer slots the share is still a fifth each.
    EXPECT_EQ(SlotShare(12, 1, 2), 4);
}

// SpinSteps truncates maxSpeed / speed to an int, so 3.0 / 0.7 = 4.28 gives 4. A zero speed or a
// NaN maximum gives 0, and quotients beyond the int range, or an infinite one, saturate at INT_MAX
// or INT_MIN.
TEST(WindMillRules, TheBigStoneSpinsForMaxOverStepStepsAndAZeroStepIsNoSpin) {
    struct Case {
        float maxSpeed, speed;
        int steps;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {3.0f, 0.05f, 60},     {3.0f, 0.7f, 4},        {3.0f, 0.0f, 0}, {0.0f, 0.0f, 0},
        {3e9f, 1.0f, INT_MAX}, {3e9f, -1.0f, INT_MIN}, {nan, 1.0f, 0},  {inf, 1.0f, INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpinSteps(c.maxSpeed, c.speed), c.steps) << c.maxSpeed << " / " << c.speed;
}

// Speeding up adds the step and caps the result at the maximum, so 2.8 + 0.5 gives 3.0; slowing
// down subtracts it and floors at 0, so 0.2 - 0.5 gives 0.
TEST(WindMillRules, TheBigStoneSpeedsUpToItsMostAndSlowsDownToRest) {
    EXPECT_FLOAT_EQ(StoneSpeed(1.0f, 0.5f, 3.0f, true), 1.5f);
    EXPECT_FLOAT_EQ(StoneSpeed(2.8f, 0.5f, 3.0f, true), 3.0f);
    EXPECT_FLOAT_EQ(StoneSpeed(1.0f, 0.5f, 3.0f, false), 0.5f);
    EXPECT_FLOAT_EQ(StoneSpeed(0.2f, 0.5f, 3.0f, false), 0.0f);
}

// Kinds 1 to 5 map to fixed names in the order listed; any kind outside that range picks a name
// with KRandom instead.
TEST(WindMillRules, GrainNamesByKindAndAtRandomOtherwise) {
    const OWindMillGameData data;
    const std::vector<std::string> names{"barley.ent", "corn.ent", "rice.ent", "rye.ent",
                                         "wheat.ent"};
    for (int kind = 1; kind <= 5; kind++)
        EXPECT_EQ(data.GetProductionName(kind), names[size_t(kind - 1)]);
    // The three out-of-range lookups below use up all three scripted values, which scriptLeft
    // confirms.
    KRandom::script({7, 10, 4});
    EXPECT_EQ(data.GetProductionName(-1), std::string("rice.ent"));
    EXPECT_EQ(data.GetProductionName(0), std::string("barley.ent"));
    EXPECT_EQ(data.GetProductionName(6), std::string("wheat.ent"));
    EXPECT_EQ(KRandom::scriptLeft(), 0);
}
