// The gold mine's rules step by step: the first board, the settle after a release, the roll back,
// the choice of the dragged line and its speed, the hint timer, the belt by state and the
// no-moves sequence.

#include "GoldMineFixture.h"
#include "OGoldMineGameLogic.h"
#include "OMiniGameRewardTxt.h"

#include <climits>
#include <string>
#include <vector>

namespace {

using Logic = OGoldMineGameLogic;

// The y of a point inside a row, the x of a point inside a column.
float RowY(int row) {
    // Adding 30 of the cell's 69 pixels puts the point well inside its cell, so the row and column
    // under it are not in doubt.
    return float(GOLDMINE_TOP + GOLDMINE_CELL_SIZE * row + 30);
}
float ColumnX(int column) {
    return float(GOLDMINE_LEFT + GOLDMINE_CELL_SIZE * column + 30);
}

} // namespace

// Runs the rules through a real OGoldMineGameLogic, whose world replaces the fixture's own world.
class GoldMineLogic : public GoldMineTest {
protected:
    GoldMineLogic() {
        // A fixed seed makes the first board the same on every run.
        KRandom::seed(31);
        // The fixture's world is released so that only the logic's world holds stones, and world
        // is then pointed at it.
        ownWorld.reset();
        NewLogic();
    }

    void NewLogic() {
        // Each call builds a fresh world, so world must be read again after every NewLogic.
        logic.Create();
        world = logic.world.get();
    }
    // A step as the game runs it: the logic, then the dragged line stopped.
    void Step() {
        // Update runs first and StopStones second, matching the order the game uses, so a drag
        // moves its line for exactly one step.
        logic.Update();
        logic.StopStones();
    }
    // Steps until the state is one of the two (at most limit steps); the states passed through,
    // each once in a row.
    std::vector<int> StepUntil(int a, int b, int limit = 1000) {
        std::vector<int> states;
        for (int i = 0; i < limit; ++i) {
            Step();
            // A state is recorded only when it differs from the last one recorded, so a state that
            // lasts many steps appears once.
            if (states.empty() || states.back() != logic.state)
                states.push_back(logic.state);
            if (logic.state == a || logic.state == b)
                break;
        }
        // If limit is reached the states are returned anyway, and callers compare the whole list,
        // so a missing end state shows as a failed match.
        return states;
    }
    std::vector<float> RowX(int row) {
        std::vector<float> xs;
        for (int column = 0; column < GOLDMINE_LINES; ++column)
            xs.push_back(StoneAt(row, column)->position.x);
        return xs;
    }

    // Constructed once per test. NewLogic calls Create again on the same object, which resets its
    // state.
    Logic logic{ProfileKingdom()};
};

TEST_F(GoldMineLogic, TheFirstBoardIsFullAndPlayStarts) {
    EXPECT_EQ(Letters().find('.'), std::string::npos) << Letters();
    EXPECT_EQ(All<OMiniGameGoldStone>(world->stones).size(), 36u);
    EXPECT_EQ(logic.state, Logic::STATE_PLAY);
    EXPECT_FALSE(logic.Dragging);
    EXPECT_EQ(logic.DragRow, -1);
    EXPECT_EQ(logic.DragColumn, -1);
}

TEST_F(GoldMineLogic, AReleaseSettlesOnceAndAGroupPaysFallsAndRefillsBeforePlayGoesOn) {
    Lay(GOLDMINE_COLUMN_MOVE);
    // Three curves to the belt, then the new stones of column 0, bottom up: 'B', 'C', 'D'.
    KRandom::script({0, 0, 0, 4, 5, 6});
    // Pressing in row 2 and moving left by 30 and then 60 pixels, along one axis only, chooses row
    // 2 rather than column 1.
    logic.MouseDown({ColumnX(1), RowY(2)});
    for (float x : {ColumnX(1) - 30, ColumnX(1) - 60}) {
        logic.MouseMove({x, RowY(2)});
        Step();
    }
    EXPECT_EQ(logic.DragRow, 2);
    logic.MouseUp({ColumnX(1) - 60, RowY(2)});
    EXPECT_EQ(logic.state, Logic::STATE_SETTLE);
    EXPECT_FALSE(logic.Dragging);

    // One step settles the release: the three 'a' in column 0 are removed and paid as 5 + 5 + 5,
    // and the refill state follows.
    Step();
    EXPECT_EQ(logic.state, Logic::STATE_REFILL);
    EXPECT_EQ(gProfile.Resources.Gold, 15) << "three gold stones of 5 pay at once";
    EXPECT_EQ(events, std::vector<std::string>{"event OnGoldMatch"});
    const std::vector<int> states = StepUntil(Logic::STATE_PLAY, Logic::STATE_NO_MOVES);
    EXPECT_EQ(states,
              (std::vector<int>{Logic::STATE_FALLING, Logic::STATE_SETTLE, Logic::STATE_PLAY}));
    // Row 2 shifted left reads "abcABD". Its leading 'a' joins column 0, and the three 'a' there
    // are replaced from the top by 'D', 'C', 'B'.
    EXPECT_EQ(Letters(), "DbcABC\nCBCDab\nBbcABD\ncABCDa\nCDabcA\nbcABCD\n");
    EXPECT_EQ(gProfile.Resources.Gold, 15);
}

TEST_F(GoldMineLogic, ADragWithoutAGroupRollsBackAt18PixelsAStepToTheExactPlaces) {
    Lay(GOLDMINE_NO_MOVE);
    const std::vector<float> before = RowX(3);
    logic.MouseDown({ColumnX(2), RowY(3)});
    logic.MouseMove({ColumnX(2) + 25, RowY(3)});
    Step();
    logic.MouseUp({ColumnX(2) + 25, RowY(3)});
    EXPECT_EQ(logic.state, Logic::STATE_SETTLE);
    Step();
    EXPECT_EQ(logic.state, Logic::STATE_ROLL_BACK);
    // The row moved 25 pixels right without crossing an edge, so every stone rolls back left at 18
    // pixels a step.
    EXPECT_FLOAT_EQ(StoneAt(3, 1)->SpeedX, -18) << "back to the left: the row has not wrapped";
    EXPECT_EQ(StepUntil(Logic::STATE_PLAY, Logic::STATE_PLAY, 20),
              (std::vector<int>{Logic::STATE_ROLL_BACK, Logic::STATE_PLAY}));
    world->RefreshBoard();
    // The positions must be back exactly, not within a tolerance, so the roll back must end on the
    // old places.
    EXPECT_EQ(RowX(3), before);
    EXPECT_EQ(Letters(), std::string("abcABC\nABCDab\nDabcAB\ncABCDa\nCDabcA\nbcABCD\n"));
    EXPECT_EQ(gProfile.Resources.Gold, 0);
}

TEST_F(GoldMineLogic, TheFirstMoveThatIsNotDiagonalChoosesTheLineUnderItAndMovesItAtMost50Pixels) {
    struct Case {
        const char* what;
        pos2 press, move;
        int row, column; // chosen
        float moved;     // by the line in the next step
    };
    // In the first case the press is 36 pixels into column 0. The move goes 33 across and 40 down,
    // so the column under the move, column 1, is chosen. Moves of 120 are capped at 50. Equal
    // moves across and down choose nothing, so LastMouse stays at the press.
    const Case cases[] = {
        {"mostly down: the column under the move, not the press",
         {ColumnX(0) + 36, RowY(1)},
         {ColumnX(1), RowY(1) + 40},
         -1,
         1,
         40},
        {"120 px to the right in one event",
         {ColumnX(2), RowY(0)},
         {ColumnX(2) + 120, RowY(0)},
         0,
         -1,
         50},
        {"120 px up in one event", {ColumnX(3), RowY(4)}, {ColumnX(3), RowY(4) - 120}, -1, 3, -50},
        {"as far across as down: nothing yet",
         {ColumnX(2), RowY(2)},
         {ColumnX(2) + 20, RowY(2) + 20},
         -1,
         -1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewLogic();
        Lay(GOLDMINE_NO_MOVE);
        // Each stone's place and line before the drag.
        const auto stones = All<OMiniGameGoldStone>(world->stones);
        std::vector<pos3> before;
        std::vector<int> cells;
        for (OMiniGameGoldStone* stone : stones) {
            before.push_back(stone->position);
            cells.push_back(stone->BoardIndex);
        }
        logic.MouseDown(c.press);
        logic.MouseMove(c.move);
        EXPECT_EQ(logic.DragRow, c.row);
        EXPECT_EQ(logic.DragColumn, c.column);
        const pos2 last = c.row == -1 && c.column == -1 ? c.press : c.move;
        EXPECT_EQ(logic.LastMouse.x, last.x);
        EXPECT_EQ(logic.LastMouse.y, last.y);
        for (int step = 0; step < 2; ++step) // the second step moves nothing
            Step();
        for (size_t i = 0; i < stones.size(); ++i) {
            // The cells are row-major, so a row or column of -1 never matches and unchosen lines
            // must stay in place.
            const bool inRow = cells[i] / GOLDMINE_LINES == c.row;
            const bool inColumn = cells[i] % GOLDMINE_LINES == c.column;
            const float dx = stones[i]->position.x - before[i].x;
            const float dy = stones[i]->position.y - before[i].y;
            EXPECT_FLOAT_EQ(dx, inRow ? c.moved : 0) << "cell " << cells[i];
            EXPECT_FLOAT_EQ(dy, inColumn ? c.moved : 0) << "cell " << cells[i];
        }
    }
}

TEST_F(GoldMineLogic, IdlePlayShowsTheFirstHintAfterHintTimeSecondsOneAtLeast) {
    struct Case {
        int hintTime;
        int firstStep;
    };
    // One second is 50 steps, so HintTime 3 shows the arrow at step 150. A HintTime of 0 or a
    // negative one is raised to one second.
    for (const Case c : {Case{1, 50}, Case{3, 150}, Case{0, 50}, Case{-5, 50}}) {
        SCOPED_TRACE(c.hintTime);
        gMiniGameIni.Goldmine.HintTime = c.hintTime;
        NewLogic();
        Lay(GOLDMINE_COLUMN_MOVE);
        // Steps 1 to firstStep - 1 must show no arrow; the next step, number firstStep, shows the
        // up arrow of GOLDMINE_COLUMN_MOVE.
        for (int step = 1; step < c.firstStep; ++step)
            Step();
        EXPECT_EQ(ArrowShown(), 0);
        Step();
        EXPECT_EQ(ArrowShown(), HINT_ARROW_UP);
        EXPECT_EQ(logic.state, Logic::STATE_PLAY);
    }
    gMiniGameIni.Goldmine.HintTime = INT_MAX;
    // 50 times INT_MAX is more than an int holds, so the period must come out as a uint64_t.
    EXPECT_EQ(Logic::HintPeriod(), 50u * uint64_t(INT_MAX)) << "no overflow";
}

TEST_F(GoldMineLogic, AStoneAtTheEndOfItsCurveRidesTheBeltOnlyInPlay) {
    Lay(GOLDMINE_COLUMN_MOVE);
    OMiniGameGoldStone* gold = StoneAt(0, 0);
    // Cell 0 of GOLDMINE_COLUMN_MOVE holds an 'a', so the stone is gold and ends at the end of the
    // belt used by gold.
    world->StartFall(0);
    for (int i = 0; i < 2000 && gold->Spline.t < 1; ++i)
        world->GameRefresh();
    ASSERT_GE(gold->Spline.t, 1);
    for (int state : {Logic::STATE_SETTLE, Logic::STATE_REFILL, Logic::STATE_FALLING,
                      Logic::STATE_ROLL_BACK, Logic::STATE_EXIT_ASKED, Logic::STATE_EXIT_SHOWN}) {
        logic.state = state;
        // Each state other than play must leave the belt speed at 0 for a stone whose curve is
        // done.
        logic.Update();
        EXPECT_EQ(gold->ExtraSpeedX, 0) << "state " << state;
    }
    logic.state = Logic::STATE_PLAY;
    logic.Update();
    EXPECT_EQ(gold->ExtraSpeedX, 1) << "a gold stone rides to the furnace";
}

TEST_F(GoldMineLogic, ABoardWithoutMovesFadesOutAndRefillsAlsoWithoutTheNoMovesText) {
    gMiniGameIni.Goldmine.HintTime = 1;
    for (bool withText : {true, false}) {
        SCOPED_TRACE(withText);
        if (!withText)
            gProfile.Messages.erase("mg_gmrw_nomoves");
        NewLogic();
        ASSERT_EQ(world->noMoves != nullptr, withText);
        Lay(GOLDMINE_NO_MOVE);
        // HintTime is 1, so 50 idle steps reach the hint, which finds no move on GOLDMINE_NO_MOVE
        // and switches to the no-moves state.
        for (int step = 0; step < 50; ++step)
            Step();
        ASSERT_EQ(logic.state, Logic::STATE_NO_MOVES);
        EXPECT_EQ(ArrowShown(), 0);
        if (withText) {
            EXPECT_TRUE(world->noMoves->Active);
        }
        int steps = 0;
        while (logic.state == Logic::STATE_NO_MOVES && steps < 2000) {
            Step();
            ++steps;
        }
        EXPECT_EQ(logic.state, Logic::STATE_REFILL);
        EXPECT_GE(steps, 50) << "the stones fade out first";
        EXPECT_EQ(Letters(), std::string(6, '.') + "\n" + std::string(6, '.') + "\n" +
                                 std::string(6, '.') + "\n" + std::string(6, '.') + "\n" +
                                 std::string(6, '.') + "\n" + std::string(6, '.') + "\n");
        // One step after the empty board, every cell is dropping a new stone.
        Step();
        EXPECT_EQ(logic.state, Logic::STATE_FALLING);
        EXPECT_EQ(world->HowManyFalling(), 36) << "a whole new board drops in";
    }
}
