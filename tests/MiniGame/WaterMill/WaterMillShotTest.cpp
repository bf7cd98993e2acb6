/*
 * Tests the geometry of a shot over a grid built from text. It checks which line and cell a point
 * falls in, where the side walls turn a ball back, and how LandingCell picks an empty cell or lets
 * the ball drop. CentreX and CentreY place a 50-pixel ball in a cell, and the landing cases pass
 * them as the touched ball's centre. A seeded random run then checks that a landing cell is on the
 * grid and empty, and that it is the ball's own cell whenever that cell is free.
 */
#include "WaterMillShot.h"

#include "KRandom.h"
#include "WaterMillGridText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// A ball of the sample data's size: 50 pixels, centred.
constexpr float PIVOT = 25;

float CentreX(const sBallLines& lines, int line, int cell) {
    return CellBallX(lines, {line, cell}, PIVOT);
}

// Y depends only on the line, so cell 0 is passed.
float CentreY(int line) {
    return CellBallY({line, 0}, PIVOT);
}

} // namespace

TEST(WaterMillShot, TheLineAndCellUnderAPoint) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Line {
        float y;
        int line;
    };
    for (const Line& c : std::vector<Line>{
             {-30, 0}, {0, 0}, {42.9f, 0}, {43, 1}, {500, 11}, {600, 13}, {1e30f, 13}, {nan, 0}})
        EXPECT_EQ(ShotLine(c.y), c.line) << c.y;
    const sBallLines lines = GridFromText({});
    struct Cell {
        int line;
        float x;
        int cell;
    };
    for (const Cell& c : std::vector<Cell>{{0, 100, 0},
                                           {0, 180, 0},
                                           {0, 229.9f, 0},
                                           {0, 230, 1},
                                           {0, 630, 8},
                                           {0, 1e30f, 8},
                                           {0, nan, 0},
                                           {1, 204, 0},
                                           {1, 254.9f, 0},
                                           {1, 255, 1},
                                           {1, 655, 8}})
        EXPECT_EQ(ShotCell(lines, c.line, c.x), c.cell) << c.line << " " << c.x;
    EXPECT_FLOAT_EQ(CentreX(lines, 1, 3), 380);
    EXPECT_FLOAT_EQ(CentreY(2), 111);
}

TEST(WaterMillShot, WallsTurnTheBallBack) {
    const sBallLines lines = GridFromText({});
    struct Case {
        float x, y, pivot;
        bool wall;
    };
    const Case cases[] = {
        {205, 100, 25, true},        {205.5f, 100, 25, false},    {400, 100, 25, false},
        {592.5f, 100, 25, false},    {593, 100, 25, true},        {606, CentreY(1), 5, true},
        {606, CentreY(2), 5, false}, {604, CentreY(1), 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShotHitsWall(lines, c.x, c.y, c.pivot), c.wall) << c.x << "," << c.y;
}

TEST(WaterMillShot, LandingRules) {
    struct Case {
        const char* what;
        std::vector<std::string> grid;
        float x, y;
        bool touched;
        sCellPos c; // the touched ball's cell, or the ball that stands for it
        std::optional<sCellPos> landing;
    };
    const Case cases[] = {
        {"its own cell when empty", {"111111111"}, 380, 68, true, {0, 3}, sCellPos{1, 3}},
        {"the cell before a blocked cell", {"111111111"}, 610, 68, true, {0, 8}, sCellPos{1, 7}},
        {"the cell below an occupied one", {"111111111"}, 360, 30, true, {0, 3}, sCellPos{1, 3}},
        {"beside the touched ball on the right",
         {"11.1.1111", "..11....#", "...1....."},
         360,
         68,
         true,
         {0, 3},
         sCellPos{0, 4}},
        {"beside the touched ball on the left",
         {"11.1.1111", "..11....#", "...1....."},
         350,
         68,
         true,
         {0, 3},
         sCellPos{0, 2}},
        {"line 0 without a touch", {}, 360, 20, false, {5, 0}, sCellPos{0, 3}},
        {"a ball past line 0 counts as in line 0", {}, 360, -30, false, {5, 0}, sCellPos{0, 3}},
        {"an occupied candidate: the free neighbour of the touched ball",
         {"111111111", "11111111#", "1111.1111"},
         360,
         68,
         true,
         {1, 3},
         sCellPos{2, 4}},
        {"an occupied candidate and no free neighbour: it drops",
         {"111111111", "11111111#", "111111111"},
         360,
         68,
         true,
         {1, 3},
         std::nullopt},
        {"the nearer of two free neighbours, not the first",
         {"1111.1111", "11111111#", "1111.1111"},
         360,
         75,
         true,
         {1, 3},
         sCellPos{2, 4}},
        {"untouched with line 0 occupied: line 0's free cell",
         {"11111111.", "11111111#"},
         360,
         10,
         false,
         {0, 0},
         sCellPos{0, 8}},
        {"untouched with line 0 full: it drops",
         {"111111111", "11111111#"},
         360,
         10,
         false,
         {0, 0},
         std::nullopt},
        {"the last line's candidate lies off the grid",
         {"", "", "", "", "", "", "", "", "", "", "", "", "111111111", "11111111#"},
         380,
         CentreY(13),
         true,
         {12, 3},
         sCellPos{11, 3}},
    };
    for (const Case& c : cases) {
        sBallLines lines = GridFromText(c.grid);
        const sShotBall b{c.x, c.y, PIVOT, PIVOT};
        EXPECT_EQ(
            LandingCell(lines, b, c.touched, CentreX(lines, c.c.Line, c.c.Cell), CentreY(c.c.Line)),
            c.landing)
            << c.what;
    }
}

TEST(WaterMillShot, RandomShotsLandOnlyInEmptyCells) {
    KRandom::seed(3232);
    int landed = 0, dropped = 0;
    for (int shot = 0; shot < 3000; shot++) {
        sBallLines lines = GridFromText({});
        // Fill density is itself random per shot, from empty to almost full. Only empty cells are
        // filled, so odd lines keep their blocked cell, and colour 0 can appear.
        const int fill = KRandom::below(100);
        for (sBallLine& line : lines)
            for (sBallCell& cell : line.Cells)
                if (cell.Colour == WATER_CELL_EMPTY && KRandom::below(100) < fill)
                    cell.Colour = KRandom::below(WATER_BALL_COLOURS);
        // The ball ranges over x 150 to 650 and y -60 to 620, past the grid's sides and top. The
        // touched cell and the touch flag are random too, and both landings and drops must occur.
        const sShotBall b{150 + KRandom::unit() * 500, -60 + KRandom::unit() * 680, PIVOT, PIVOT};
        const int cl = KRandom::below(WATERMILL_LINES);
        const int cc = KRandom::below(WATERMILL_CELLS);
        const auto cell =
            LandingCell(lines, b, KRandom::below(2) == 1, CentreX(lines, cl, cc), CentreY(cl));
        if (!cell) {
            dropped++;
            continue;
        }
        landed++;
        ASSERT_TRUE(OnBallGrid(cell->Line, cell->Cell)) << shot;
        EXPECT_EQ(lines[size_t(cell->Line)].Cells[size_t(cell->Cell)].Colour, WATER_CELL_EMPTY)
            << shot;
        // Whenever the ball's own line and cell are empty, LandingCell must return exactly that
        // cell.
        const sCellPos own{ShotLine(b.Y), ShotCell(lines, ShotLine(b.Y), b.X)};
        if (lines[size_t(own.Line)].Cells[size_t(own.Cell)].Colour == WATER_CELL_EMPTY) {
            EXPECT_EQ(*cell, own) << shot << ": its own cell comes first";
        }
    }
    EXPECT_GT(landed, 0);
    EXPECT_GT(dropped, 0);
}
