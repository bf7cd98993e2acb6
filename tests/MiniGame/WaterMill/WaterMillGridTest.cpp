/*
 * Checks the water mill's grid rules one function at a time. It covers drawing a ball colour that
 * is never 0, naming ball entities, emptying and seeding lines, and the six-way neighbour pattern
 * that flips with line parity. It also covers the colour flood fill, the walk that finds balls
 * held from the top line, the game-over line, and the water and fall-speed arithmetic. Grids are
 * built from text with GridFromText and read back with FlagText. KRandom is seeded or scripted so
 * each draw is known in advance.
 */
#include "WaterMillGrid.h"

#include "KRandom.h"
#include "OWaterMillGameData.h"
#include "WaterMillGridText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// A draw function that hands out the given values in order and counts what it handed out.
struct ColourDraws {
    std::vector<int> values;
    size_t next = 0;
    // Past the end it returns 0 without advancing next, so next counts only the listed values
    // actually consumed.
    int operator()() { return next < values.size() ? values[next++] : 0; }
};

} // namespace

TEST(WaterMillGrid, ARandomColourIsNeverColourZero) {
    struct Case {
        std::vector<int> draws;
        int colour;
        size_t drawn;
    };
    // A first draw with a non-zero remainder by 7 is the colour after one draw: 13 gives 6, 7002
    // gives 2 and 0x7FFFFFFF gives 1. A multiple of 7 costs a second draw, and the expected
    // colours here fit 4 plus that draw mod 3: 0 gives 4, 1 gives 5, 5 gives 6.
    const Case cases[] = {
        {{1}, 1, 1},     {{3}, 3, 1},
        {{13}, 6, 1},    {{7 * 1000 + 2}, 2, 1},
        {{0, 0}, 4, 2},  {{0, 2}, 6, 2},
        {{7, 1}, 5, 2},  {{14, 5}, 6, 2},
        {{21, 3}, 4, 2}, {{0x7FFFFFFF}, 0x7FFFFFFF % 7, 1},
    };
    for (const Case& c : cases) {
        ColourDraws draws{c.draws};
        // std::ref hands over the functor by reference, so draws.next afterwards shows how many
        // values RandomBallColour took.
        EXPECT_EQ(RandomBallColour(std::ref(draws)), c.colour) << c.draws[0];
        EXPECT_EQ(draws.next, c.drawn) << c.draws[0];
    }
    // With a fixed seed, 2000 draws from the game data must cover exactly colours 1 to 6; 0 never
    // appears.
    KRandom::seed(32);
    const OWaterMillGameData data;
    std::set<int> seen;
    for (int i = 0; i < 2000; i++)
        seen.insert(data.GetRndBallIdx());
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST(WaterMillGrid, BallNamesByColourAndAtRandom) {
    const OWaterMillGameData data;
    // Names are numbered from one: colour 0 is ball_01 and colour 6 is ball_07.
    EXPECT_STREQ(data.GetBallName(0), "ball_01.ent");
    EXPECT_STREQ(data.GetBallName(6), "ball_07.ent");
    // A scripted 10 leaves 3 by 7, hence ball_04. The script {0, 2} rejects 0 and draws again for
    // colour 6. A scriptLeft of 0 shows each random name took exactly its scripted draws.
    KRandom::script({10});
    EXPECT_STREQ(data.GetBallName(WATER_BALL_RANDOM), "ball_04.ent");
    KRandom::script({0, 2});
    EXPECT_STREQ(data.GetBallName(WATER_BALL_RANDOM), "ball_07.ent");
    EXPECT_EQ(KRandom::scriptLeft(), 0);
    // Negative values other than WATER_BALL_RANDOM, the blocked marker and colours past the last
    // one all yield nullptr instead of a name.
    for (int colour : {-1, -3, WATER_CELL_BLOCKED, 100})
        EXPECT_EQ(data.GetBallName(colour), nullptr) << colour;
}

TEST(WaterMillGrid, AnEmptiedFieldShiftsOddLinesAndBlocksTheirLastCell) {
    sBallLines lines;
    lines[4].Cells[2] = sBallCell{3, 17, true, true};
    lines[1].Offset = 0;
    EmptyBallLines(lines);
    for (int l = 0; l < WATERMILL_LINES; l++) {
        const sBallLine& line = lines[size_t(l)];
        EXPECT_EQ(line.Offset, l % 2 == 1 ? WATERMILL_SHIFTED : 0) << l;
        for (int j = 0; j < WATERMILL_CELLS; j++) {
            const sBallCell& cell = line.Cells[size_t(j)];
            // Odd lines are shifted, so their cell 8 is blocked. Every other cell is empty, with
            // ball handle -1 and no flags.
            const bool blocked = l % 2 == 1 && j == 8;
            EXPECT_EQ(cell.Colour, blocked ? WATER_CELL_BLOCKED : WATER_CELL_EMPTY) << l << j;
            EXPECT_EQ(cell.Ball, -1);
            EXPECT_FALSE(cell.Match || cell.Falling);
        }
    }
}

TEST(WaterMillGrid, TheFirstLineTakesTheOtherOffsetThanLineOne) {
    const OWaterMillGameData data;
    for (const bool lineOneShifted : {true, false}) {
        BallLines = GridFromText({"#########"}, !lineOneShifted);
        BallLines[0].Cells[3] = sBallCell{2, 5, true, true};
        KRandom::script({1, 2, 3, 4, 5, 6, 0, 0, 8, 9});
        data.InitFirstLine();
        const sBallLine& first = BallLines[0];
        const int expected[] = {1, 2, 3, 4, 5, 6, 4, 1, lineOneShifted ? 2 : WATER_CELL_BLOCKED};
        EXPECT_EQ(first.Offset, lineOneShifted ? 0 : WATERMILL_SHIFTED);
        for (int j = 0; j < WATERMILL_CELLS; j++) {
            EXPECT_EQ(first.Cells[size_t(j)].Colour, expected[j]) << lineOneShifted << j;
            EXPECT_EQ(first.Cells[size_t(j)].Ball, -1);
            EXPECT_FALSE(first.Cells[size_t(j)].Match || first.Cells[size_t(j)].Falling);
        }
        EXPECT_EQ(KRandom::scriptLeft(), 0);
    }
    data.InitPlayField();
    EXPECT_EQ(BallLines[0].Cells[0].Colour, WATER_CELL_EMPTY);
    EXPECT_EQ(BallLines[1].Offset, WATERMILL_SHIFTED);
}

TEST(WaterMillGrid, NeighboursOfAShiftedLineAreCellsJAndJPlusOneAboveAndBelow) {
    const sBallLines lines = GridFromText({});
    // Each case lists neighbours in the order returned: left, right, above and below cell j, then
    // above and below the parity cell. The parity cell is j + 1 on a shifted line and j - 1 on an
    // unshifted one, and any neighbour off the grid is left out.
    struct Case {
        int line, cell;
        std::vector<sCellPos> neighbours;
    };
    const Case cases[] = {
        {1, 3, {{1, 2}, {1, 4}, {0, 3}, {2, 3}, {0, 4}, {2, 4}}},
        {2, 3, {{2, 2}, {2, 4}, {1, 3}, {3, 3}, {1, 2}, {3, 2}}},
        {0, 0, {{0, 1}, {1, 0}}},
        {13, 8, {{13, 7}, {12, 8}}},
        {1, 8, {{1, 7}, {0, 8}, {2, 8}}},
        {-1, 4, {{0, 4}, {0, 3}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BallNeighbours(lines, c.line, c.cell), c.neighbours) << c.line << "," << c.cell;
}

TEST(WaterMillGrid, AColourFloodFillFlagsTheConnectedGroupOnce) {
    struct Case {
        const char* what;
        std::vector<std::string> grid;
        int line, cell, colour, count;
        std::vector<std::string> flagged;
    };
    // In the parity cases, a same-colour ball on the other diagonal stays unflagged. In the colour
    // case, the 6 at cell 3 is cut off by the 1 at cell 2. A start that is empty, blocked, off the
    // grid or of another colour flags nothing.
    const Case cases[] = {
        {"a lone ball", {"1.1......", ".1......#"}, 0, 0, 1, 1, {"x........", "........."}},
        {"a row of three", {"..222.3..", "........#"}, 0, 3, 2, 3, {"..xxx....", "........."}},
        {"a shifted line reaches j and j + 1 above and below",
         {"..3.3....", "...3....#", "..3.3...."},
         1,
         3,
         3,
         3,
         {"....x....", "...x.....", "....x...."}},
        {"an unshifted line reaches j - 1 and j above and below",
         {".", ".4.4....#", "..4......", ".4.4....#"},
         2,
         2,
         4,
         3,
         {".........", ".x.......", "..x......", ".x......."}},
        {"another colour stops the walk",
         {"6616.....", "........#"},
         0,
         0,
         6,
         2,
         {"xx.......", "........."}},
        {"a start of another colour flags nothing", {"1........"}, 0, 0, 2, 0, {"........."}},
        {"the empty colour flags nothing", {"........."}, 0, 1, -1, 0, {"........."}},
        {"the blocked colour flags nothing",
         {".", "........#"},
         1,
         8,
         WATER_CELL_BLOCKED,
         0,
         {".........", "........."}},
        {"off the grid flags nothing", {"1........"}, 0, -1, 1, 0, {"........."}},
    };
    for (const Case& c : cases) {
        sBallLines lines = GridFromText(c.grid);
        // MarkBallColour takes the cell before the line and returns how many cells it flagged with
        // Match.
        EXPECT_EQ(MarkBallColour(lines, c.cell, c.line, c.colour), c.count) << c.what;
        EXPECT_EQ(FlagText(lines, &sBallCell::Match, c.flagged.size()), c.flagged) << c.what;
        // A second fill from the same start must return 0: cells already flagged are not counted
        // again.
        EXPECT_EQ(MarkBallColour(lines, c.cell, c.line, c.colour), 0) << c.what << ": again";
    }
}

TEST(WaterMillGrid, AFullGridOfOneColourIsOneGroup) {
    std::vector<std::string> grid;
    for (int l = 0; l < WATERMILL_LINES; l++)
        grid.push_back(l % 2 == 1 ? "55555555#" : "555555555");
    sBallLines lines = GridFromText(grid);
    // Every odd line keeps its blocked last cell: 14 * 9 - 7 cells.
    EXPECT_EQ(MarkBallColour(lines, 4, 13, 5), WATERMILL_LINES * WATERMILL_CELLS - 7);
    MarkHangingBalls(lines);
    for (const sBallLine& line : lines)
        for (const sBallCell& cell : line.Cells)
            EXPECT_EQ(cell.Falling, cell.Colour != WATER_CELL_BLOCKED);
}

TEST(WaterMillGrid, BallsNotConnectedToTheTopLineHangLoose) {
    struct Case {
        const char* what;
        std::vector<std::string> grid;
        std::vector<std::string> held;
    };
    const Case cases[] = {
        {"every colour holds on to the top",
         {"12.......", "3.......#", "45......."},
         {"xx.......", "x........", "xx......."}},
        {"a ball under a gap hangs loose",
         {"1........", "........#", "2........"},
         {"x........", ".........", "........."}},
        {"a ball hanging only by a blocked cell drops",
         {"........3", "........#", "........5"},
         {"........x", ".........", "........."}},
        {"the diagonal beside the blocked cell holds it",
         {"........3", ".......4#", "........5"},
         {"........x", ".......x.", "........x"}},
        {"an empty top line holds nothing", {".........", "1.......#"}, {".........", "........."}},
    };
    for (const Case& c : cases) {
        sBallLines lines = GridFromText(c.grid);
        MarkHangingBalls(lines);
        EXPECT_EQ(FlagText(lines, &sBallCell::Falling, c.held.size()), c.held) << c.what;
    }
}

TEST(WaterMillGrid, TheGameIsOverWhenABallReachesLineEleven) {
    std::vector<std::string> grid(WATERMILL_LINES, ".........");
    EXPECT_FALSE(BallReachedBottom(GridFromText(grid))) << "line 11's blocked cell";
    grid[10] = "1........";
    EXPECT_FALSE(BallReachedBottom(GridFromText(grid)));
    grid[12] = "123456123";
    EXPECT_FALSE(BallReachedBottom(GridFromText(grid)));
    grid[11] = ".......0#";
    EXPECT_TRUE(BallReachedBottom(GridFromText(grid)));
}

TEST(WaterMillGrid, WaterArithmetic) {
    struct Change {
        int total, water;
    };
    // Gains pass through unchanged. A loss becomes a third of it truncated toward zero, so -13
    // gives -4 and -2 gives 0.
    for (const Change& c :
         std::vector<Change>{{12, 12}, {0, 0}, {-12, -4}, {-13, -4}, {-2, 0}, {-18, -6}, {15, 15}})
        EXPECT_EQ(GroupWaterChange(c.total), c.water) << c.total;
    // ClampWaterLevel accepts a 64-bit value and limits it to 0 to 100.
    EXPECT_EQ(ClampWaterLevel(-5), 0);
    EXPECT_EQ(ClampWaterLevel(55), 55);
    EXPECT_EQ(ClampWaterLevel(1LL << 40), 100);
    struct Loss {
        int level, left;
    };
    for (const Loss& c : std::vector<Loss>{{100, 67}, {99, 66}, {1, 0}, {0, 0}, {50, 33}, {3, 2}})
        EXPECT_EQ(WaterAfterGameOver(c.level), c.left) << c.level;
}

TEST(WaterMillGrid, FallingSpeeds) {
    const float start[] = {1.0f, 1.5f, 2.5f, 4.0f, 6.0f};
    for (int line = 0; line < 5; line++)
        EXPECT_FLOAT_EQ(GameOverFallSpeed(line), start[line]) << line;
    std::set<int> loose;
    // Every draw maps to one of only four loose-ball speeds, including the largest int draw.
    for (int draw = 0; draw < 64; draw++)
        loose.insert(LooseBallFallSpeed(draw));
    EXPECT_EQ(loose, (std::set<int>{2, 3, 6, 7}));
    EXPECT_EQ(LooseBallFallSpeed(0x7FFFFFFF), 7);
}
