/*
 * Tests the six-by-six gold mine board helpers: snapping a sliding stone to a line with
 * wrap-around, the line under a point, marking connected groups of one kind, paying the stones of
 * a match, and finding a hint move. Board builds a grid from text and NoMoveBoard builds one with
 * no repeated kind. Marks prints the mark flags so a grouping result can be compared as text.
 * Marks set by GoldMineMark persist on the board until GoldMineClearMark, or GoldMineMarkGroups'
 * own clearing, removes them.
 */
#include "GoldMineBoard.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace {

// A board from six rows of six characters: a digit is a kind ('0' empty), '.' kind 0 too; every
// cell with a kind gets a stone handle (its index).
sGoldMineBoard Board(const std::string& rows) {
    sGoldMineBoard board;
    // Only kind characters advance the index, so the rows may be split by spaces or newlines, or
    // be given as one concatenated string.
    int index = 0;
    for (char ch : rows) {
        if (ch == ' ' || ch == '\n')
            continue;
        const int kind = ch == '.' ? 0 : ch - '0';
        // An empty cell gets handle -1, so only stones carry an index; every cell starts unmarked.
        board.Cells[index] = {kind, kind ? index : -1, false};
        ++index;
    }
    // The text must hold exactly one character per cell.
    EXPECT_EQ(index, GOLDMINE_CELLS);
    return board;
}

// A board of kinds 1 to 7 with no move: no kind repeats within two cells along a line, nor
// across an edge.
sGoldMineBoard NoMoveBoard() {
    sGoldMineBoard board;
    for (int r = 0; r < GOLDMINE_LINES; ++r)
        for (int c = 0; c < GOLDMINE_LINES; ++c)
            board.At(r, c)->kind = (3 * r + c) % 7 + 1;
    return board;
}

std::string Marks(const sGoldMineBoard& board) {
    std::string marks;
    for (int r = 0; r < GOLDMINE_LINES; ++r) {
        for (int c = 0; c < GOLDMINE_LINES; ++c)
            marks += board.At(r, c)->mark ? 'x' : '.';
        marks += '\n';
    }
    return marks;
}

} // namespace

TEST(GoldMineBoard, ASlidingStoneSnapsOnOnceMoreThan19PixelsPastABoundaryAndWrapsWhenStickingOut) {
    struct Case {
        const char* what;
        float position;
        int size, origin, dir, line;
    };
    const int L = GOLDMINE_LEFT, T = GOLDMINE_TOP;
    const Case cases[] = {
        {"19 px on, forward", L + 19.f, 69, L, +1, 0},
        {"20 px on, forward", L + 20.f, 69, L, +1, 1},
        {"49 px back, backward", L + 49.f, 69, L, -1, 0},
        {"50 px back, backward", L + 50.f, 69, L, -1, 1},
        {"column 3 plus 20, forward", L + 207 + 20.f, 69, L, +1, 4},
        {"a fraction is truncated", L + 19.9f, 69, L, +1, 0},
        {"on a boundary", L + 138.f, 69, L, -1, 2},
        {"out on the left by 19, backward", L - 19.f, 69, L, -1, 0},
        {"out on the left by 20, backward", L - 20.f, 69, L, -1, 5},
        {"out on the left by 49, forward", L - 49.f, 69, L, +1, 0},
        {"out on the left by 50, forward", L - 50.f, 69, L, +1, 5},
        {"out on the left by 19.9 counts 19", L - 19.9f, 69, L, -1, 0},
        {"out on the right by 19, forward", L + 345 + 19.f, 69, L, +1, 5},
        {"out on the right by 20, forward", L + 345 + 20.f, 69, L, +1, 0},
        {"out on the right by 49, backward", L + 345 + 49.f, 69, L, -1, 5},
        {"out on the right by 50, backward", L + 345 + 50.f, 69, L, -1, 0},
        {"rows: 20 px down", T + 20.f, 69, T, +1, 1},
        {"rows: out at the top by 25, upward", T - 25.f, 69, T, -1, 5},
        {"rows: out at the bottom by 50, upward", T + 345 + 50.f, 69, T, -1, 0},
        {"a narrow stone past the last boundary wraps", L + 345 + 30.f, 30, L, +1, 0},
        {"far off on the left", -1e30f, 69, L, +1, 5},
        {"far off on the right", 1e30f, 69, L, -1, 0},
        {"not a number", NAN, 69, L, +1, 0},
    };
    // Each case's text names it in a failure message.
    for (const Case& c : cases)
        EXPECT_EQ(GoldMineSnapLine(c.position, c.size, c.origin, c.dir), c.line) << c.what;
}

TEST(GoldMineBoard, TheLineUnderAPointTruncatesTheDistanceThenDivides) {
    struct Case {
        float coordinate;
        int at, of;
    };
    // LineOf returns the raw quotient even off the board (6, negatives, INT_MAX for a huge
    // coordinate). LineAt gives -1 past the bottom but passes negative quotients through. 77 still
    // gives 0 because a small negative distance divides to zero.
    const Case cases[] = {
        {78, 0, 0}, {146.9f, 0, 0}, {147, 1, 1},   {491, 5, 5},          {492, -1, 6},
        {77, 0, 0}, {9, -1, -1},    {-60, -2, -2}, {1e30f, -1, INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GoldMineLineAt(c.coordinate, GOLDMINE_TOP), c.at) << c.coordinate;
        EXPECT_EQ(GoldMineLineOf(c.coordinate, GOLDMINE_TOP), c.of) << c.coordinate;
    }
}

TEST(GoldMineBoard, MarkCountsTheConnectedGroupOnceAndNeverAcrossAnEdge) {
    // The kind arguments of GoldMineMark follow a column and a row, as the cases show: (5, 0, 1)
    // is the lone 1 in the top-right corner.
    sGoldMineBoard board = Board("1.1..1"
                                 "1.1..2"
                                 "111.22"
                                 "......"
                                 "3....3"
                                 "33...3");
    // Down the left, along the bottom and back up the right: the walk turns upward too.
    EXPECT_EQ(GoldMineMark(board, 0, 0, 1), 7);
    EXPECT_EQ(Marks(board), "x.x...\n"
                            "x.x...\n"
                            "xxx...\n"
                            "......\n"
                            "......\n"
                            "......\n");
    // Column 0, row 2 belongs to the group already marked, so it adds nothing.
    EXPECT_EQ(GoldMineMark(board, 2, 0, 1), 0) << "already marked";
    EXPECT_EQ(GoldMineMark(board, 5, 0, 1), 1) << "column 5 does not touch column 0";
    EXPECT_EQ(GoldMineMark(board, 0, 4, 3), 3);
    // The 3s in column 5, rows 4 and 5, would join the 3s in column 0 only by wrapping across the
    // edge.
    EXPECT_EQ(GoldMineMark(board, 5, 4, 3), 2) << "nor across the edge";
    EXPECT_EQ(GoldMineMark(board, 4, 2, 2), 3);
    EXPECT_EQ(GoldMineMark(board, 1, 0, 0), 0) << "kind 0 never groups";
    EXPECT_EQ(GoldMineMark(board, 0, 0, 2), 0) << "another kind";
    // Cells off the board count 0.
    EXPECT_EQ(GoldMineMark(board, -1, 0, 1), 0);
    EXPECT_EQ(GoldMineMark(board, 0, 6, 1), 0);

    // Clearing reports how many marks it removed, so a second call finds none.
    EXPECT_EQ(GoldMineClearMark(board, 2, 2, 1), 7);
    EXPECT_EQ(GoldMineClearMark(board, 2, 2, 1), 0);
    EXPECT_FALSE(board.At(1, 0)->mark);
    EXPECT_TRUE(board.At(0, 5)->mark) << "another group stays marked";
}

TEST(GoldMineBoard, MarkGroupsLeavesOnlyGroupsOfThreeOrMore) {
    // Only the 4s down column 0 and the three 6s at the right are marked. The 5s at row 1, column
    // 3 and row 2, column 4 touch only diagonally, and none of the four 8s touch each other.
    sGoldMineBoard board = Board("112233"
                                 "4.5566"
                                 "4.7756"
                                 "4....."
                                 "88.8.8"
                                 "......");
    board.At(1, 1)->mark = true; // stale marks are cleared first
    GoldMineMarkGroups(board);
    EXPECT_EQ(Marks(board), "......\n"
                            "x...xx\n"
                            "x....x\n"
                            "x.....\n"
                            "......\n"
                            "......\n");
}

TEST(GoldMineBoard, TheFirstThreeStonesOfAMatchPayTheirScoreAndEveryLaterOneTwice) {
    int64_t four = 0;
    // The stones pay 5 + 5 + 5 + 10, which is 25.
    for (int before = 0; before < 4; ++before)
        four += GoldMineStonePay(5, before);
    EXPECT_EQ(four, 25);
    EXPECT_EQ(GoldMineStonePay(20, 5), 40) << "a second group in the same match pays double";
    EXPECT_EQ(GoldMineStonePay(0, 0), 0);
    EXPECT_EQ(GoldMineStonePay(-3, 4), 0);
    // The doubled pay is compared as int64_t, so twice INT_MAX must not wrap.
    EXPECT_EQ(GoldMineStonePay(INT_MAX, 3), 2 * int64_t(INT_MAX));
}

TEST(GoldMineBoard, TheHintTakesTheFirstCellsFirstPatternWhoseSearchFindsItsKind) {
    struct Case {
        const char* what;
        std::initializer_list<std::pair<int, int>> nines; // cells (row, column) of kind 9
        bool found;
        sGoldMineHint hint;
    };
    const Case cases[] = {
        {"below: column c-1, found lower", {{2, 2}, {3, 2}, {4, 1}}, true, {HINT_ARROW_UP, 1}},
        {"below: column c+1, found higher", {{2, 2}, {3, 2}, {0, 3}}, true, {HINT_ARROW_DOWN, 3}},
        {"below: row r-1, found to the right",
         {{2, 2}, {3, 2}, {1, 5}},
         true,
         {HINT_ARROW_LEFT, 1}},
        {"below: row r+2, found to the left",
         {{2, 2}, {3, 2}, {4, 0}},
         true,
         {HINT_ARROW_RIGHT, 4}},
        {"below at column 0: column -1 is skipped",
         {{2, 0}, {3, 0}, {0, 1}},
         true,
         {HINT_ARROW_DOWN, 1}},
        {"right: column c-1, found lower", {{2, 2}, {2, 3}, {4, 1}}, true, {HINT_ARROW_DOWN, 1}},
        {"right: column c+2, found higher", {{2, 2}, {2, 3}, {0, 4}}, true, {HINT_ARROW_UP, 4}},
        {"right: row r-1 shows row r", {{2, 2}, {2, 3}, {1, 0}}, true, {HINT_ARROW_RIGHT, 2}},
        {"two below: row r+1", {{1, 2}, {3, 2}, {2, 5}}, true, {HINT_ARROW_LEFT, 2}},
        {"two right: column c+1", {{1, 1}, {1, 3}, {4, 2}}, true, {HINT_ARROW_UP, 2}},
        {"across the top edge: shows column c", {{0, 2}, {5, 2}, {3, 1}}, true, {HINT_ARROW_UP, 2}},
        {"across the left edge: shows row r", {{1, 3}, {2, 0}, {2, 5}}, true, {HINT_ARROW_LEFT, 2}},
        {"a pair with nothing to join", {{2, 2}, {3, 2}}, false, {}},
        {"two apart with nothing to join", {{1, 1}, {1, 3}}, false, {}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh board whose kinds run 1 to 7. The placed 9s are therefore
        // the only cells that can make a move.
        sGoldMineBoard board = NoMoveBoard();
        for (auto [row, column] : c.nines)
            board.At(row, column)->kind = 9;
        sGoldMineHint hint;
        EXPECT_EQ(FindGoldMineHint(board, hint), c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(hint, c.hint) << c.what << ": " << hint.type << " " << hint.line;
        }
    }
}

TEST(GoldMineBoard, ABoardWithoutAMoveOrWithoutStonesHasNoHint) {
    sGoldMineHint hint;
    EXPECT_FALSE(FindGoldMineHint(NoMoveBoard(), hint));
    // When no hint is found, the hint stays default-constructed.
    EXPECT_EQ(hint, sGoldMineHint{});
    // A default board's cells are all kind 0, which counts as no stones.
    EXPECT_FALSE(FindGoldMineHint(sGoldMineBoard{}, hint)) << "empty cells are no stones";
}
