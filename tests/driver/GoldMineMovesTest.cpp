/*
 * Checks the gold mine moves: sliding one row or column round the board, and choosing a slide that
 * forms a group. Boards are written as six strings of digits and dots and read back as one string,
 * so each case states a whole board. The second test checks the chosen slide, then replays it with
 * ShiftedGoldMineBoard and GoldMineMarkGroups to confirm it really marks a group.
 */
#include "GoldMineMoves.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace {

// A board as six rows of kinds: '.' an empty cell (kind 0, which never groups), '1' to '8'.
using BoardText = std::array<const char*, GOLDMINE_LINES>;

// Each of the six row strings must hold at least six characters; '.' becomes kind 0 and a digit
// becomes its value, so "7....." puts kind 7 in column 0 and leaves the rest empty.
sGoldMineBoard Board(const BoardText& rows) {
    sGoldMineBoard board;
    for (int row = 0; row < GOLDMINE_LINES; row++)
        for (int column = 0; column < GOLDMINE_LINES; column++) {
            const char c = rows[size_t(row)][column];
            board.At(row, column)->kind = c == '.' ? 0 : c - '0';
        }
    return board;
}

// Writes the rows top to bottom with a '/' after every row, the last one included, so an unchanged
// board reads back as all six strings joined by slashes.
std::string Text(const sGoldMineBoard& board) {
    std::string text;
    for (int row = 0; row < GOLDMINE_LINES; row++) {
        for (int column = 0; column < GOLDMINE_LINES; column++) {
            const int kind = board.At(row, column)->kind;
            text += kind == 0 ? '.' : char('0' + kind);
        }
        text += '/';
    }
    return text;
}

} // namespace

// Only the top row and the left column hold pieces, so each expected string shows the wrap: moving
// row 0 right by 1 brings its last cell, 6, to the front, and moving column 0 down by 1 brings its
// bottom cell, 3, to the top.
TEST(GoldMineMovesTest, SlidesOneLineRoundTheBoard) {
    const BoardText start{"123456", "7.....", "8.....", "1.....", "2.....", "3....."};
    struct {
        sGoldMineShift shift;
        const char* expected;
    } cases[] = {
        {{true, 0, 1}, "612345/7...../8...../1...../2...../3...../"},
        {{true, 0, -2}, "345612/7...../8...../1...../2...../3...../"},
        {{false, 0, 1}, "323456/1...../7...../8...../1...../2...../"},
        {{false, 0, -1}, "723456/8...../1...../2...../3...../1...../"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.shift.row << " " << c.shift.line << " " << c.shift.cells);
        EXPECT_EQ(Text(ShiftedGoldMineBoard(Board(start), c.shift)), c.expected);
    }
}

// The expected slide also pins the choice where several would work: rows or columns, one cell or
// two, and the gold group over the worthless one.
TEST(GoldMineMovesTest, ChoosesASlideThatMakesAGroup) {
    struct {
        const char* name;
        BoardText board;
        std::optional<sGoldMineShift> expected;
    } cases[] = {
        {"no slide makes three",
         {"11....", "......", "......", "....1.", "2.....", "2....."},
         std::nullopt},
        {"a row one cell right",
         {"11....", "..1...", "......", "......", "......", "......"},
         sGoldMineShift{true, 0, 1}},
        {"across the edge",
         {"....33", "3.....", "......", "......", "......", "......"},
         sGoldMineShift{true, 1, -1}},
        {"a column before any row the other way",
         {"1.....", "1.....", ".1....", "......", "......", "......"},
         sGoldMineShift{false, 0, 1}},
        {"two cells when one is not enough",
         {"22....", "...2..", "......", "......", "......", "......"},
         sGoldMineShift{true, 0, 2}},
        {"gold before a worthless group",
         {"44....", "..4...", "......", "......", "11....", "..1..."},
         sGoldMineShift{true, 4, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const sGoldMineBoard board = Board(c.board);
        const auto shift = BestGoldMineShift(board);
        EXPECT_EQ(shift, c.expected);
        // Without a slide there is nothing to replay.
        if (!shift)
            continue;
        sGoldMineBoard moved = ShiftedGoldMineBoard(board, *shift);
        GoldMineMarkGroups(moved);
        // At least three marked cells means the slide formed a group of three or more.
        int marked = 0;
        for (const sGoldMineCell& cell : moved.Cells)
            marked += cell.mark ? 1 : 0;
        EXPECT_GE(marked, 3);
    }
}
