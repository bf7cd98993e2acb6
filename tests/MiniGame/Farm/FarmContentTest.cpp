// The farm's content: the catalogue, the crate colours, the layouts and the level ranges.

#include "KRandom.h"
#include "OFarmGameData.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

// Product and shadow names share their indices in blocks of thirteen per size: 0..12 are the 1x1
// products, 13..25 the 2x2 and 26..38 the 3x3. This is why index 12 and index 38 are both milk.
// CrateFile gives a file only for a coloured code, and null for CRATE_NONE and the colourless
// CRATE_ANY codes.
TEST(FarmContent, NamesEveryProductAndItsShadowBySizeAndWord) {
    EXPECT_EQ(ProductionName[0], "1x1_pumpkin.ent");
    EXPECT_EQ(ProductionName[12], "1x1_milk.ent");
    EXPECT_EQ(ProductionName[22], "2x2_strawberry.ent");
    EXPECT_EQ(ProductionName[38], "3x3_milk.ent");
    EXPECT_EQ(ShadowProductionName[13], "2x2_shadow_pumpkin.ent");
    EXPECT_EQ(ShadowProductionName[37], "3x3_shadow_egg.ent");
    EXPECT_STREQ(CrateFile(CRATE_GREEN_1X1), "1x1_emptybox_green.ent");
    EXPECT_STREQ(CrateFile(CRATE_RED_3X3), "3x3_emptybox_red.ent");
    EXPECT_STREQ(CrateFile(CRATE_BLUE_2X2), "2x2_emptybox_blue.ent");
    EXPECT_EQ(CrateFile(CRATE_NONE), nullptr);
    EXPECT_EQ(CrateFile(CRATE_ANY_1X1), nullptr);
}

// A coloured code is 1 + 3 * colour + size index. The draw gives green up to 100, red from 101 to
// 200 and blue from 201. For example, draw 101 with CRATE_ANY_2X2 (size index 1) gives 1 + 3 * 1 +
// 1 = 5.
TEST(FarmContent, ARandomCrateTakesItsColourFromTheDraw) {
    struct {
        int draw;
        int colour; // 0 green, 1 red, 2 blue
    } const cases[] = {{0, 0}, {100, 0}, {101, 1}, {200, 1}, {201, 2}, {299, 2}};
    for (const auto& c : cases)
        for (int size = 0; size < 3; size++)
            EXPECT_EQ(CrateColourOf(CRATE_ANY_1X1 + size, c.draw), 1 + 3 * c.colour + size)
                << "draw " << c.draw << ", size " << size + 1;
    // A code that already has a colour, and CRATE_NONE, come back unchanged whatever the draw.
    EXPECT_EQ(CrateColourOf(CRATE_RED_2X2, 0), CRATE_RED_2X2);
    EXPECT_EQ(CrateColourOf(CRATE_NONE, 250), CRATE_NONE);
}

// The cases fit a block layout in which each size block holds five vegetables (0..4), five fruits
// (5..9) and three dairy products (10..12). The draw wraps by the family's count. For example,
// dairy 3x3 with draw 7 gives 26 + 10 + 7 % 3 = 37.
TEST(FarmContent, AProductOfAFamilyAndSizeComesFromItsDraw) {
    struct {
        int family, size, draw, product;
    } const cases[] = {
        {FAMILY_VEGETABLE, 1, 4, 4}, {FAMILY_VEGETABLE, 2, 5, 13}, {FAMILY_FRUIT, 1, 0, 5},
        {FAMILY_FRUIT, 3, 9, 35},    {FAMILY_DAIRY, 1, 2, 12},     {FAMILY_DAIRY, 2, 3, 23},
        {FAMILY_DAIRY, 3, 7, 37},
    };
    for (const auto& c : cases) {
        KRandom::script({c.draw});
        EXPECT_EQ(DrawProduct(c.family, c.size), c.product)
            << "family " << c.family << ", size " << c.size << ", draw " << c.draw;
    }
    KRandom::script({});
    // Family 3 and size 4 lie outside the tables, and both give -1.
    EXPECT_EQ(DrawProduct(3, 1), -1);
    EXPECT_EQ(DrawProduct(FAMILY_FRUIT, 4), -1);
}

// Each call takes one draw and wraps it into the range of the current level, then moves the level
// on. Levels 0 and 1 use rows 0..15, levels 2 and 3 use 16..30, level 4 uses 31..42 and level 5
// uses 31..55. After that it starts again at 0..15. So draw 16 at level 1 wraps to row 0, and draw
// 15 at level 3 wraps to row 16.
TEST(FarmContent, ComplexesFollowTheLevelRowsAndRestartAtTheFirst) {
    // Draws that reach each range's last layout: 15 of 16 small, 14 of 15 medium, 11 of 12
    // large, 24 of 25 large and huge.
    KRandom::script({15, 16, 14, 15, 11, 24, 15, 3});
    OFarmGameData data;
    const int expected[] = {15, 0, 30, 16, 42, 55, 15};
    for (int row : expected)
        EXPECT_EQ(data.GetBoxComplex(BOXCOMPLEX_HUGE), &BoxComplex[row]) << "row " << row;
    // Init puts the level back to 0, so the next draw, 3, lands in the small range again.
    data.Init();
    EXPECT_EQ(data.Level(), 0);
    EXPECT_EQ(data.GetBoxComplex(BOXCOMPLEX_SMALL), &BoxComplex[3]);
    EXPECT_EQ(data.Level(), 1);
    KRandom::script({});
}

// Every layout is a grid of BOX_CELL squares at most seven cells high. Each entry that is not
// empty is a colourless CRATE_ANY code whose size-by-size cells must stay within the height and
// share no cell with another entry.
TEST(FarmContent, NoLayoutHasCratesOverlappingOrOutsideItsGrid) {
    for (int row = 0; row < BOX_COMPLEX_COUNT; row++) {
        const sBoxComplex& layout = BoxComplex[row];
        EXPECT_EQ(layout.width % BOX_CELL, 0) << "row " << row;
        EXPECT_EQ(layout.height % BOX_CELL, 0) << "row " << row;
        EXPECT_LE(layout.height, 7 * BOX_CELL) << "row " << row;
        std::set<std::pair<int, int>> cells;
        for (int i = 0; i < layout.count; i++) {
            const sBoxEntry& entry = layout.boxes[i];
            // CRATE_NONE entries fill no cell.
            if (entry.code == CRATE_NONE)
                continue;
            ASSERT_GE(entry.code, CRATE_ANY_1X1) << "row " << row;
            ASSERT_LE(entry.code, CRATE_ANY_3X3) << "row " << row;
            // The size comes from the code's offset from CRATE_ANY_1X1. For example, CRATE_ANY_3X3
            // gives 3, so an entry at row 4 reaches 7 cells, the most the height allows.
            const int size = entry.code - CRATE_ANY_1X1 + 1;
            EXPECT_GE(entry.column, 0);
            EXPECT_GE(entry.row, 0);
            EXPECT_LE((entry.row + size) * BOX_CELL, layout.height) << "row " << row;
            for (int x = 0; x < size; x++)
                for (int y = 0; y < size; y++)
                    EXPECT_TRUE(cells.insert({entry.column + x, entry.row + y}).second)
                        << "row " << row << ", entry " << i << " covers a taken cell";
        }
    }
}
