/*
 * Checks how OGoldMineGameData picks stone names and lays the first board by steering KRandom.
 * Scripted draws pin exact results, and seeded runs check shares and neighbour rules over many
 * draws. GetStoneName turns one or two draws into a name. InitPlayFieldElement fills 36 cells in
 * row-major order, six to a row, and GetPlayFieldElement reads them back by index. Each test makes
 * its own data object.
 */
#include "KRandom.h"
#include "OGoldMineGameData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace {

// Scripts count - 1 draws of 0, then one of last.
template <size_t... I> void ScriptZerosThen(int last, std::index_sequence<I...>) {
    // The pack expansion makes one value per index: every index but the last gives 0 and the last
    // gives last. For example, a sequence of 3 with last 1 scripts {0, 0, 1}.
    KRandom::script({(I + 1 < sizeof...(I) ? 0 : last)...});
}

} // namespace

TEST(GoldMineData, AStoneNameRedrawsTheFourthRowAmongTheGoldStones) {
    struct Case {
        std::initializer_list<int> draws;
        const char* name;
    };
    // The one-draw cases must use exactly that draw. The two-draw cases start with a draw that
    // lands in the row that is drawn again, so the second draw picks the gold stone: {3, 5} ends
    // at goldstone_03 and {11, 3} at goldstone_01.
    const Case cases[] = {
        {{0}, "goldstone_01.ent"},      {{10}, "goldstone_03.ent"},   {{4}, "nonvaluestone_02.ent"},
        {{15}, "nonvaluestone_05.ent"}, {{3, 5}, "goldstone_03.ent"}, {{11, 3}, "goldstone_01.ent"},
    };
    OGoldMineGameData data;
    for (const Case& c : cases) {
        KRandom::script(c.draws);
        EXPECT_STREQ(data.GetStoneName(), c.name);
        // A scriptLeft of 0 shows that the name used every scripted draw; a redraw that never
        // happened would leave one behind.
        EXPECT_EQ(KRandom::scriptLeft(), 0) << c.name;
    }
}

TEST(GoldMineData, OverManyDrawsHalfTheStonesAreGoldAndTheFirstWorthlessOneNeverComes) {
    KRandom::seed(31);
    OGoldMineGameData data;
    std::map<std::string, int> counts;
    const int draws = 24000;
    for (int i = 0; i < draws; ++i)
        counts[data.GetStoneName()] += 1;
    EXPECT_EQ(counts.count("nonvaluestone_01.ent"), 0u);
    int gold = 0;
    for (auto& [name, n] : counts)
        if (name.rfind("goldstone_", 0) == 0) {
            // Three gold names at a sixth each make half of the draws, about 4000 of 24000 each.
            // The other half is shared at an eighth each, about 3000, which fits four worthless
            // names with the first one absent.
            EXPECT_NEAR(n, draws / 6, draws / 60) << name;
            gold += n;
        } else
            EXPECT_NEAR(n, draws / 8, draws / 60) << name;
    EXPECT_NEAR(gold, draws / 2, draws / 50);
}

TEST(GoldMineData, FirstBoardsHaveNoEqualNeighboursOverManySeeds) {
    OGoldMineGameData data;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        KRandom::seed(seed);
        data.InitPlayFieldElement();
        for (int index = 0; index < 36; ++index) {
            const char* name = data.GetPlayFieldElement(index);
            ASSERT_NE(name, nullptr);
            EXPECT_STRNE(name, "nonvaluestone_01.ent");
            if (index % 6 > 0) {
                // These compare pointers, not text, so this check only catches equal kinds that
                // come back as the same pointer.
                EXPECT_NE(name, data.GetPlayFieldElement(index - 1)) << seed << " " << index;
            }
            if (index >= 6) {
                EXPECT_NE(name, data.GetPlayFieldElement(index - 6)) << seed << " " << index;
            }
        }
    }
}

TEST(GoldMineData, ACellDrawsAtMost1001TimesAndTheLastDrawStands) {
    OGoldMineGameData data;
    // Cell 0 draws gold stone 1; cell 1 then draws it 1001 times in a row and keeps it; cell 2
    // draws the one after (a 1002nd draw for cell 1 would have given it gold stone 2).
    ScriptZerosThen(1, std::make_index_sequence<1 + 1001 + 1>{});
    // The script is 1003 draws long: one for cell 0, 1001 for cell 1, and one for cell 2.
    data.InitPlayFieldElement();
    EXPECT_STREQ(data.GetPlayFieldElement(0), "goldstone_01.ent");
    EXPECT_EQ(data.GetPlayFieldElement(1), data.GetPlayFieldElement(0)) << "the 1001st draw stands";
    EXPECT_STREQ(data.GetPlayFieldElement(2), "goldstone_02.ent");
}

TEST(GoldMineData, AnIndexOutsideTheBoardGivesTheFirstCell) {
    OGoldMineGameData data;
    EXPECT_EQ(data.GetPlayFieldElement(0), nullptr) << "nothing before the first fill";
    KRandom::seed(5);
    data.InitPlayFieldElement();
    // The list covers both sides of the board and the most negative int, and every one of them
    // must give back the pointer of cell 0.
    for (int index : {-1, 36, 1000, INT32_MIN})
        EXPECT_EQ(data.GetPlayFieldElement(index), data.GetPlayFieldElement(0)) << index;
    EXPECT_NE(data.GetPlayFieldElement(35), nullptr);
}
