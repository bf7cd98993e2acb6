// The stone mine's level files: the reader as a table of texts, the names of the kinds, and the
// data object reading a file of the data folder.

#include "StoneMineLevels.h"
#include "KReadCaps.h"
#include "MiniGameLevelFile.h"
#include "OStoneMineGameData.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Elements = std::vector<sStoneElement>;

Elements ReadLevelText(const std::string& text) {
    // The buffer holds STONEMINE_MAX_ELEMENTS elements. The reader returns how many it filled, and
    // only those go into the vector.
    sStoneElement elements[STONEMINE_MAX_ELEMENTS];
    const int count = ReadStoneLevel(text, elements);
    return Elements(elements, elements + count);
}

// count elements "kind x y" of kind 0 at x = i, y = 2i.
std::string ManyRocks(int count, int written) {
    // The count is written first. Passing a written number different from the count lets tests
    // give more or fewer elements than the count says.
    std::string text = std::to_string(count);
    for (int i = 0; i < written; i++)
        text += " 0 " + std::to_string(i) + " " + std::to_string(2 * i);
    return text;
}

struct sLevelCase {
    const char* name;
    std::string text;
    Elements expected;
};

TEST(StoneMineLevels, ReadsTheElementsOfALevelText) {
    const sLevelCase cases[] = {
        {"a gem and a brick", "2\n16 100 120\n29 300 200\n", {{16, 100, 120}, {29, 300, 200}}},
        {"any white space, signs",
         "3\t0 -5 +7\r\n\r\n40  800 600 27 1 2",
         {{0, -5, 7}, {40, 800, 600}, {27, 1, 2}}},
        {"kinds outside 0 to 40 are skipped", "3 41 1 1 -1 2 2 5 3 3", {{5, 3, 3}}},
        {"fewer elements than the count", "5 1 10 10", {{1, 10, 10}}},
        {"more elements than the count", "1 1 10 10 2 20 20", {{1, 10, 10}}},
        {"a negative count", "-3 1 10 10", {}},
        {"cut after two and a half elements", "3 1 1 1 2 2 2 3 3", {{1, 1, 1}, {2, 2, 2}}},
        {"a number no int holds ends the list", "3 1 1 1 2 99999999999 2 3 3 3", {{1, 1, 1}}},
        {"letters end the list", "3 1 1 1 x 2 2 3 3 3", {{1, 1, 1}}},
        {"a number glued to letters ends it", "2 1 1 1a 2 2 2", {{1, 1, 1}}},
        {"no count", "count 1 1 1", {}},
        {"empty", "", {}},
        {"the smallest int", "1 0 -2147483648 2147483647", {{0, INT32_MIN, INT32_MAX}}},
    };
    for (const sLevelCase& c : cases)
        EXPECT_EQ(ReadLevelText(c.text), c.expected) << c.name;
}

TEST(StoneMineLevels, KeepsAtMostSeventyTwoElements) {
    const Elements kept = ReadLevelText(ManyRocks(100, 100));
    ASSERT_EQ(kept.size(), 72u);
    // Element i is (0, i, 2i), so the 72nd kept element, i = 71, is (0, 71, 142).
    EXPECT_EQ(kept.back(), (sStoneElement{0, 71, 142})) << "the first 72, in file order";
    EXPECT_EQ(ReadLevelText(ManyRocks(72, 72)).size(), 72u);
    // With a count near INT32_MAX but only three elements written, the reader stops at the end of
    // the text and returns 3.
    EXPECT_EQ(ReadLevelText(ManyRocks(2147483647, 3)).size(), 3u) << "a huge count reads on";

    // Skipped kinds do not take a place of the 72.
    std::string text = "80";
    // The eight elements of kind 99 come first. If they used up places, fewer than 72 of the 72
    // kind-1 elements would be kept.
    for (int i = 0; i < 8; i++)
        text += " 99 0 0";
    for (int i = 0; i < 72; i++)
        text += " 1 0 0";
    EXPECT_EQ(ReadLevelText(text).size(), 72u);
}

TEST(StoneMineLevels, EachKindNamesItsEntityFile) {
    const std::pair<int, const char*> names[] = {
        {0, "set_01_05.ent"},
        {7, "set_02_20.ent"},
        {12, "set_04_05.ent"},
        {16, "set_gem_blue_small.ent"},
        {21, "set_gem_green_big.ent"},
        {24, "set_gem_red_big.ent"},
        {25, "set_bonus_2x.ent"},
        {27, "set_bonus_health.ent"},
        {28, "set_bonus_resetmultiplier.ent"},
        {29, "brick_01_01.ent"},
        {36, "brick_02_04.ent"},
        {40, "brick_03_04.ent"},
    };
    for (const auto& [kind, file] : names)
        EXPECT_STREQ(StoneName(kind), file) << kind;
    EXPECT_EQ(StoneName(-1), nullptr);
    EXPECT_EQ(StoneName(41), nullptr);
    // A rock's size: 5, 10, 15 or 20 by the kind mod 4.
    const std::pair<int, int> sizes[] = {{0, 0}, {3, 3}, {4, 0}, {9, 1}, {14, 2}, {15, 3}};
    // For example, kind 9 is 9 mod 4 = 1 and kind 14 is 14 mod 4 = 2.
    for (const auto& [kind, step] : sizes)
        EXPECT_EQ(RockSizeStep(kind), step) << kind;
}

TEST(StoneMineLevels, TheDataReadsAFileAndAMissingOneLeavesAnEmptyLevel) {
    TempDir dir;
    dir.write("MiniGame/StoneMine/0000.dat", "2 16 100 120 29 300 200");
    OStoneMineGameData data;
    // The file was written with capitals but is opened by its lower-case path. The load succeeding
    // shows that the path's letter case does not matter.
    ASSERT_TRUE(data.LoadPlayField(dir.file("minigame/stonemine/0000.dat").c_str()))
        << "any letter case";
    EXPECT_EQ(data.Count, 2);
    // The data loads into the shared StonePlayFieldElements table, so index 1 is the brick from
    // the file.
    EXPECT_EQ(StonePlayFieldElements[1], (sStoneElement{29, 300, 200}));

    EXPECT_FALSE(data.LoadPlayField(dir.file("MiniGame/StoneMine/0001.dat").c_str()));
    // A failed load also clears the elements of the level loaded before it.
    EXPECT_EQ(data.Count, 0) << "no stones of the level before";
    EXPECT_FALSE(data.LoadPlayField(nullptr));
}

TEST(StoneMineLevels, TheDataRefusesAFolderAndAFileOverAMebibyte) {
    TempDir dir;
    const std::string level = "1 16 100 120";
    // Each file keeps the one-element level and pads it with spaces to exactly the given size.
    // This puts the limit on the file's size, not on its content.
    auto padded = [&](size_t size) { return level + std::string(size - level.size(), ' '); };
    const std::string largest = dir.write("largest.dat", padded(KReadCaps::kMiniGameLevelBytes));
    const std::string larger = dir.write("larger.dat", padded(KReadCaps::kMiniGameLevelBytes + 1));
    dir.write("folder.dat/0000.dat", level);

    OStoneMineGameData data;
    ASSERT_TRUE(data.LoadPlayField(largest.c_str()));
    EXPECT_EQ(data.Count, 1);
    // One byte over the cap is refused, and the count drops from 1 to 0.
    EXPECT_FALSE(data.LoadPlayField(larger.c_str()));
    EXPECT_EQ(data.Count, 0);
    // The largest file is loaded again first, so the folder's refusal below is seen to clear a
    // count of 1.
    ASSERT_TRUE(data.LoadPlayField(largest.c_str()));
    EXPECT_FALSE(data.LoadPlayField(dir.file("folder.dat").c_str()));
    EXPECT_EQ(data.Count, 0);
}

} // namespace
