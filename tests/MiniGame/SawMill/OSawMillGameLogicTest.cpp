/*
 * Tests for OSawMillGameLogic's round of boards, driven by Update steps over a SawMillHarness. The
 * constructor sets the per-stone time and the clear bonus, then calls Create. Tests that change
 * the ini call Create again before filling the board. States records each state change, and
 * TimeBarCut reads how much of the time bar is cut away. The tests cover the time budget and its
 * bar, idle hints, the ways a board ends, the last pair's bonus, and level files that are missing
 * or empty.
 */
#include "OSawMillGameLogic.h"

#include "KRandom.h"
#include "OFHelper.h"
#include "OMiniGameBG.h"
#include "OMiniGameRewardTxt.h"
#include "OSawMillGameData.h"
#include "SawMillFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace {

class SawMillLogic : public SawMillHarness {
protected:
    SawMillLogic() {
        gMiniGameIni.Sawmill.DataFiles = 0; // the board the test sets stays
        gMiniGameIni.Sawmill.StonePerMillisecond = 1500;
        gMiniGameIni.Sawmill.SetClearedInTimeBonus = 20;
        logic.Create();
    }

    sSawMillBoard& Board() { return logic.data->board; }
    OSawMillWorld& World() { return *logic.world; }
    void Step(int steps = 1) {
        for (int i = 0; i < steps; i++)
            logic.Update();
    }
    // Steps until play starts: the board loads and fades in.
    void ToPlay() {
        // The cap of 200 steps makes the assertion fail instead of looping if play never starts.
        for (int i = 0; i < 200 && logic.state != OSawMillGameLogic::STATE_PLAY; i++)
            Step();
        ASSERT_EQ(logic.state, OSawMillGameLogic::STATE_PLAY);
    }
    // The states passed through, each time it changes, within at most steps.
    std::vector<int> States(int steps) {
        // Only changes are appended, so a state that lasts many steps appears once.
        std::vector<int> states{logic.state};
        for (int i = 0; i < steps; i++) {
            Step();
            if (logic.state != states.back())
                states.push_back(logic.state);
        }
        return states;
    }
    int TimeBarCut() {
        int cut = -1;
        // This returns the CutTop of the static whose ObjectId is the time bar, or -1 if there is
        // none.
        World().ForEach(World().statics, [&](OEntity* entity) {
            auto* bar = static_cast<OMiniGameBG*>(entity);
            if (bar->ObjectId == OSawMillWorld::OBJECT_TIME_BAR)
                cut = int(bar->CutTop);
        });
        return cut;
    }

    OSawMillGameLogic logic{ProfileKingdom()};
};

} // namespace

TEST_F(SawMillLogic, TheTimeBudgetIsPaidPerStoneAndTheBarCountsItDown) {
    struct Case {
        const char* name;
        int stones;
        int milliseconds;
        uint64_t budget, stepsPerPixel;
        int runsOutAt; // the play step of the time-out; 0 never
    };
    // For 100 stones, 480 pixels at 15 steps each empty the bar at step 7200 with 300 of the
    // budget left, and time runs out on the next step. For 5 stones, one pixel per step runs out
    // when the 350-step budget reaches 0.
    const Case cases[] = {
        {"100 stones", 100, 1500, 7500, 15, 7201},
        {"5 stones: shorter than the bar", 5, 1500, 350, 1, 350},
        {"0 ms", 6, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gMiniGameIni.Sawmill.StonePerMillisecond = c.milliseconds;
        logic.Create();
        // Plain stones filling layer 0 and then layer 1 from its start.
        for (int i = 0; i < c.stones; i++)
            Board().Layers[i / SAWMILL_CELLS].Cells[i % SAWMILL_CELLS] = uint8_t(5 + i % 2);
        ToPlay();
        EXPECT_EQ(logic.TimeLeft, c.budget);
        EXPECT_EQ(logic.StepsPerPixel, c.stepsPerPixel);
        EXPECT_EQ(logic.TimeBarPixels, 480);
        // A case that never runs out is checked after 2000 steps.
        const int steps = c.runsOutAt ? c.runsOutAt : 2000;
        Step(steps - 1);
        ASSERT_EQ(logic.state, OSawMillGameLogic::STATE_PLAY);
        if (c.stones == 100) {
            EXPECT_EQ(logic.TimeBarPixels, 0) << "empty at step 7200";
            EXPECT_EQ(logic.TimeLeft, 300u);
            EXPECT_EQ(TimeBarCut(), 480);
        }
        if (c.stones == 5) {
            EXPECT_EQ(logic.TimeBarPixels, 480 - 349);
        }
        Step();
        if (c.runsOutAt == 0) {
            EXPECT_EQ(logic.state, OSawMillGameLogic::STATE_PLAY) << "a budget of 0 never runs out";
            continue;
        }
        EXPECT_EQ(logic.state, OSawMillGameLogic::STATE_BOARD_ENDING);
        EXPECT_EQ(logic.TimeLeft, 0u);
        EXPECT_TRUE(World().TimeOutText->Active);
        // A time-out makes every stone fall.
        EXPECT_EQ(World().SumStones(), 0) << "every stone falls";
    }
}

TEST_F(SawMillLogic, AHintReplacesTheSelectionAfter250StepsWithoutAClick) {
    // The per-stone time is large enough that time never runs out before the hints in this test.
    gMiniGameIni.Sawmill.StonePerMillisecond = 100000;
    SetLayer(Board(), 0, {"1......1", "2......2"});
    ToPlay();
    logic.MouseOver(CellCentre(0, 1), true);
    // Cell (0, 1) is cell 8, which is row 1 times the 8 cells of a row plus column 0.
    ASSERT_EQ(World().FirstCell, 8);
    Step(100);
    logic.MouseOver(CellCentre(7, 1), false); // moves do not count
    Step(149);
    EXPECT_EQ(World().FirstCell, 8);
    EXPECT_EQ(World().SecondCell, -1);
    // This is the 250th step after the click: 100 + 149 + 1. Moves without a click did not restart
    // the count.
    Step();
    EXPECT_EQ(World().FirstCell, 0) << "the hint's pair";
    EXPECT_EQ(World().SecondCell, 7);
    EXPECT_EQ(logic.IdleSteps, 0u);

    // A click anywhere, even off the board, starts the count again.
    World().MatchClear();
    Step(100);
    logic.MouseOver({10, 10}, true);
    // The click at (10, 10) misses the board but still restarts the count, so 100 + 249 steps pass
    // with no hint.
    Step(249);
    EXPECT_EQ(World().FirstCell, -1);
    Step();
    EXPECT_EQ(World().FirstCell, 0);

    // Nothing counts while the world is paused.
    const uint64_t idle = logic.IdleSteps, time = logic.TimeLeft;
    World().SetPause(true);
    Step(600);
    EXPECT_EQ(logic.IdleSteps, idle);
    EXPECT_EQ(logic.TimeLeft, time);
    World().SetPause(false);
    Step();
    EXPECT_EQ(logic.TimeLeft, time - 1);
}

TEST_F(SawMillLogic, ABoardEndsWithoutAPairOrOutOfTimeAndTheNextLoads) {
    enum Way { NO_PAIR_FROM_THE_START, OUT_OF_TIME, A_MATCH_LEAVES_NO_PAIR };
    for (Way way : {NO_PAIR_FROM_THE_START, OUT_OF_TIME, A_MATCH_LEAVES_NO_PAIR}) {
        SCOPED_TRACE(way);
        // Time runs out before the first hint only on the way out of time.
        gMiniGameIni.Sawmill.StonePerMillisecond = way == OUT_OF_TIME ? 1500 : 100000;
        logic.Create();
        seenSounds = harness.widgets.sound.recorder.calls.size();
        if (way == NO_PAIR_FROM_THE_START)
            SetLayer(Board(), 0, {"12......"});
        if (way == OUT_OF_TIME)
            SetLayer(Board(), 0, {"1......1"}); // 3 s: over before the hint
        if (way == A_MATCH_LEAVES_NO_PAIR)
            SetLayer(Board(), 0, {"11.....2"});
        std::vector<int> states = States(60);
        EXPECT_EQ(states, (std::vector<int>{-1, 30, 0}));
        if (way == A_MATCH_LEAVES_NO_PAIR) {
            logic.MouseOver(CellCentre(0, 0), true);
            logic.MouseOver(CellCentre(1, 0), true);
            EXPECT_EQ(logic.state, OSawMillGameLogic::STATE_BOARD_ENDING);
        }
        const std::vector<int> rest = States(1000);
        // rest begins with the current state, so it is skipped when equal to the last entry to
        // keep one entry per change.
        states.insert(states.end(), rest.begin() + (rest[0] == states.back() ? 1 : 0), rest.end());
        // The stones fall and the text ends; the next board (an empty one) loads and waits.
        EXPECT_EQ(states, (std::vector<int>{-1, 30, 0, 29, 0, -1, 30, 0}));
        const std::vector<int> played = Played(World());
        const auto count = [&](int row) { return std::count(played.begin(), played.end(), row); };
        // In the saw mill's table, row 8 is set_in, row 9 is set_out and row 4 is nomoremoves.
        EXPECT_EQ(count(8), 2) << "two boards began";
        EXPECT_EQ(count(9), 1) << "the stones fell once";
        EXPECT_EQ(count(4), way == OUT_OF_TIME ? 0 : 1) << "no more moves";
        EXPECT_EQ(World().NoMovesText->Active || World().TimeOutText->Active, false);
        EXPECT_FALSE(World().ExistStone());
    }
}

TEST_F(SawMillLogic, TheLastPairPaysTheTimeBonusAtOnceAndTheNextBoardFollowsItsArrival) {
    SetLayer(Board(), 0, {"3......3"});
    ToPlay();
    logic.MouseOver(CellCentre(0, 0), true);
    logic.MouseOver(CellCentre(7, 0), true);
    // The 20 is the SetClearedInTimeBonus from the constructor, paid on the click that clears the
    // last pair.
    EXPECT_EQ(gProfile.Resources.Wood, 3 + 20);
    EXPECT_TRUE(World().TimeBonusText->Active);
    int steps = 0;
    // The cap of 100 steps bounds the wait for the board to leave play.
    while (logic.state == OSawMillGameLogic::STATE_PLAY && steps < 100) {
        Step();
        steps++;
    }
    EXPECT_EQ(logic.state, OSawMillGameLogic::STATE_NEW_BOARD);
    EXPECT_LE(steps, 40) << "as soon as the pair reached the saw";
    EXPECT_TRUE(World().TimeBonusText->Active) << "no wait for the text";
}

TEST_F(SawMillLogic, AMissingOrEmptyLevelLeavesAnIdleBoardAndPlaysItsSoundOnce) {
    // An empty 0003.dat is written, and nothing here writes 0004.dat. KRandom::script then picks
    // which level number loads.
    std::ofstream(gFH.MakeFullPath("minigame/sawmill/0003.dat")).flush();
    for (int file : {3, 4}) {
        SCOPED_TRACE(file);
        gMiniGameIni.Sawmill.DataFiles = 5;
        logic.Create();
        seenSounds = harness.widgets.sound.recorder.calls.size();
        KRandom::script({file});
        Step(600);
        // Either file leaves the game in play with a budget of 0, and the only sound played is row
        // 8, once.
        EXPECT_EQ(logic.state, OSawMillGameLogic::STATE_PLAY);
        EXPECT_EQ(Played(World()), std::vector<int>{8});
        EXPECT_EQ(logic.TimeLeft, 0u);
    }
    // A level that loads gives a board of its stones.
    gMiniGameIni.Sawmill.DataFiles = 3;
    logic.Create();
    // With three level files, the scripted 1 loads a level of 28 stones and a budget of 2100
    // steps.
    KRandom::script({1});
    Step();
    EXPECT_EQ(World().SumStones(), 28);
    EXPECT_EQ(logic.TimeLeft, 50u * 42);
}
