/*
 * Checks the open set's packed 64-bit keys and the order it pops them in. Key packs an f cost, a
 * turn and a cell so that FOf, TurnOf and CellOf give them back. Plain unsigned order of the keys
 * is the priority: least f first, then the larger turn. The second test drives the set with random
 * pushes and pops and checks each pop against the least key in a plain vector.
 */
#include "OPathOpenSet.h"

#include "KRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(PathOpenSet, KeysKeepTheirPartsAndSortByLeastFThenNewest) {
    struct Part {
        float f;
        uint32_t turn, cell;
    };
    // In the order they must come out.
    const Part parts[] = {
        {0, 7, 5},      {0, 3, 2047},       {1.5f, OPathOpenSet::MAX_TURNS - 1, 0},
        {1.5f, 0, 3},   {1.5000001f, 9, 1}, {36, 2, 4},
        {1.0e7f, 1, 2},
    };
    std::vector<uint64_t> keys;
    for (const Part& p : parts) {
        const uint64_t key = OPathOpenSet::Key(p.f, p.turn, p.cell);
        EXPECT_EQ(OPathOpenSet::FOf(key), p.f);
        EXPECT_EQ(OPathOpenSet::TurnOf(key), p.turn);
        EXPECT_EQ(OPathOpenSet::CellOf(key), p.cell);
        keys.push_back(key);
    }
    // Sorted as plain integers: {0, 7, 5} precedes {0, 3, 2047} because at equal f the larger turn
    // gives the smaller key.
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

TEST(PathOpenSet, PopsInKeyOrderThroughRandomPushesAndPops) {
    KRandom::seed(77);
    OPathOpenSet set;
    for (int round = 0; round < 100; round++) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        set.Clear(); // reused, as the finder does
        std::vector<uint64_t> plain;
        for (int step = 0; step < 300; step++) {
            if (KRandom::below(10) < 6 || plain.empty()) {
                // Few distinct costs, so that equal f is common.
                const float f = float(KRandom::below(12)) * 0.5f;
                const uint64_t key = OPathOpenSet::Key(f, uint32_t(step), uint32_t(step % 7));
                set.Push(key);
                plain.push_back(key);
            } else {
                const auto least = std::min_element(plain.begin(), plain.end());
                ASSERT_EQ(set.Pop(), *least);
                plain.erase(least);
            }
            ASSERT_EQ(set.Count(), int(plain.size()));
        }
        // The keys left over are drained in sorted order, so every key pushed is checked against a
        // pop.
        std::sort(plain.begin(), plain.end());
        for (uint64_t key : plain)
            ASSERT_EQ(set.Pop(), key);
        EXPECT_TRUE(set.Empty());
    }
}
