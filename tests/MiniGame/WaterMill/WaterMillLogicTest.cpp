// The water mill's rules over time: the three lines a game begins with, a new line every 30
// seconds of unpaused play (right across the clock's wrap), the shots the mouse may fire, and a
// lost game starting again.

#include "OWaterMillGameLogic.h"

#include "WaterMillFixture.h"

#include <cstdint>

class WaterMillLogic : public WaterMillTest {
protected:
    using Logic = OWaterMillGameLogic;

    WaterMillLogic() {
        ownWorld.reset();
        logic.Create();
        world = logic.world.get();
    }

    // The lines that hold a colour.
    int FilledLines() const {
        int filled = 0;
        for (const sBallLine& line : BallLines)
            for (const sBallCell& cell : line.Cells)
                if (cell.Colour >= 0 && cell.Colour < WATER_BALL_COLOURS) {
                    filled++;
                    break;
                }
        return filled;
    }
    // Steps until play begins; the steps taken.
    int UntilPlay() {
        int steps = 0;
        for (; steps < 200 && logic.state != Logic::STATE_PLAY; steps++)
            logic.Update();
        return steps;
    }
    // One step after the clock moved by ms.
    void After(uint64_t ms) {
        harness.widgets.AdvanceClock(ms);
        logic.Update();
    }
    // In play with the next ball on the catapult.
    void UntilReady() {
        UntilPlay();
        for (int step = 0; step < 40 && logic.ShotState != Logic::SHOT_READY; step++)
            logic.Update();
        ASSERT_EQ(logic.ShotState, Logic::SHOT_READY);
    }

    OWaterMillGameLogic logic{ProfileKingdom()};
};

TEST_F(WaterMillLogic, AGameBeginsWithThreeLinesEachOnceTheLastHasSettled) {
    EXPECT_EQ(logic.state, Logic::STATE_NEW_LINES);
    EXPECT_EQ(logic.ShotState, Logic::SHOT_LANDED);
    EXPECT_EQ(Balls(OWaterMillWorld::BALL_WAITING).size(), 1u);
    EXPECT_EQ(FilledLines(), 0);
    std::vector<int> newLineSteps;
    int filled = 0;
    for (int step = 1; step <= 60 && logic.state == Logic::STATE_NEW_LINES; step++) {
        const bool moving = world->FirstLineIsMoving();
        logic.Update();
        if (FilledLines() != filled) {
            EXPECT_FALSE(moving) << "step " << step;
            newLineSteps.push_back(step);
            filled = FilledLines();
        }
        if (logic.state == Logic::STATE_PLAY) {
            EXPECT_EQ(step, 36);
        }
    }
    // A line's balls slide 50 pixels at 3 a step: 17 steps. The step after the third line
    // begins play.
    EXPECT_EQ(newLineSteps, (std::vector<int>{1, 18, 35}));
    EXPECT_EQ(logic.state, Logic::STATE_PLAY);
    EXPECT_EQ(logic.ShotState, Logic::SHOT_LANDED) << "nothing was kicked meanwhile";
}

TEST_F(WaterMillLogic, ANewLineComesAfterThirtySecondsOfUnpausedPlay) {
    struct Case {
        const char* what;
        uint64_t clock;
        bool pause; // for 10 s, 25 s into play
        uint64_t stepDown;
    };
    const Case cases[] = {
        {"straight", 100000, false, 30000},
        {"paused", 100000, true, 40000},
        {"across the clock's wrap", (uint64_t(1) << 32) - 10000, false, 30000},
        {"paused across the wrap", (uint64_t(1) << 32) - 30000, true, 40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logic.Create();
        world = logic.world.get();
        harness.widgets.SetClock(c.clock);
        UntilPlay();
        logic.Update(); // the time is taken from here
        uint64_t elapsed = 0;
        if (c.pause) {
            After(25000);
            world->SetPause(true);
            logic.Update();
            After(10000);
            world->SetPause(false);
            logic.Update();
            elapsed = 35000;
        }
        After(c.stepDown - elapsed - 1000);
        After(1000);
        EXPECT_EQ(FilledLines(), 3) << "not yet at " << c.stepDown << " ms";
        After(1);
        EXPECT_EQ(FilledLines(), 4);
        After(29999);
        EXPECT_EQ(FilledLines(), 4) << "the next is timed from this one";
        After(2);
        EXPECT_EQ(FilledLines(), 5);
    }
}

TEST_F(WaterMillLogic, ExitAskedOrShownNothingMoves) {
    UntilReady();
    for (int state : {int(Logic::STATE_EXIT_ASKED), int(Logic::STATE_EXIT_SHOWN)}) {
        logic.state = state;
        After(60000);
        EXPECT_EQ(FilledLines(), 3);
        logic.MouseOver({400, 300}, true);
        EXPECT_EQ(logic.ShotState, Logic::SHOT_READY);
    }
}

TEST_F(WaterMillLogic, ALineReachingLineElevenLosesAThirdOfTheWaterAndStartsAgain) {
    world->WaterLevel = 99;
    UntilPlay();
    logic.Update();
    // Lines 0 to 2 are filled: nine more lines take line 2's balls to line 11.
    for (int line = 1; line <= 8; line++) {
        After(30001);
        ASSERT_EQ(logic.state, Logic::STATE_PLAY) << line;
    }
    After(30001);
    EXPECT_EQ(logic.state, Logic::STATE_LOST);
    EXPECT_EQ(world->WaterLevel, 66);
    EXPECT_EQ(gProfile.Resources.Water, 66);
    EXPECT_EQ(FilledLines(), 0);
    logic.Update();
    EXPECT_EQ(logic.state, Logic::STATE_NEW_LINES) << "the waiting ball is still there";
    EXPECT_EQ(logic.IntroCount, 0);
    logic.Update();
    EXPECT_EQ(FilledLines(), 1) << "three fresh lines begin";
    EXPECT_EQ(UntilPlay(), 35);
    EXPECT_EQ(FilledLines(), 3);
}

TEST_F(WaterMillLogic, TheMouseAimsAndShootsOnlyInPlayWithTheBallReady) {
    logic.MouseOver({600, 300}, false);
    EXPECT_EQ(world->GetArrowAngle(), 0) << "not in play yet";
    UntilReady();
    logic.MouseOver({600, 420}, false);
    EXPECT_NEAR(world->GetArrowAngle(), -63.23f, 0.01f);
    for (float x : {100.0f, 700.0f, 50.0f, 750.0f}) {
        logic.MouseOver({x, 300}, true);
        EXPECT_EQ(logic.ShotState, Logic::SHOT_READY) << x;
    }
    logic.MouseOver({101, 300}, true);
    EXPECT_EQ(logic.ShotState, Logic::SHOT_FLYING);
    ASSERT_EQ(Balls(OWaterMillWorld::BALL_FLYING).size(), 1u);

    // While it flies, and while the next one is on its way, presses do nothing.
    logic.MouseOver({400, 300}, true);
    EXPECT_EQ(Balls(OWaterMillWorld::BALL_FLYING).size(), 1u);
    int steps = 0;
    for (; steps < 200 && logic.ShotState == Logic::SHOT_FLYING; steps++)
        logic.Update();
    EXPECT_EQ(logic.ShotState, Logic::SHOT_LANDED);
    logic.Update();
    EXPECT_EQ(logic.ShotState, Logic::SHOT_NEXT_COMING);
    EXPECT_EQ(Balls(OWaterMillWorld::BALL_WAITING).size(), 2u) << "kicked, and a new one";
    logic.MouseOver({400, 300}, true);
    EXPECT_EQ(logic.ShotState, Logic::SHOT_NEXT_COMING);
    for (int step = 0; step < 20; step++)
        logic.Update();
    EXPECT_EQ(logic.ShotState, Logic::SHOT_READY);
    EXPECT_EQ(Balls(OWaterMillWorld::BALL_READY).size(), 1u);
}
