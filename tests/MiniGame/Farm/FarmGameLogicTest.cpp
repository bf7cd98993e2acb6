// The farm's rules step by step: complexes travel in, stop for their size and leave; products
// start when there is room; a crate that leaves unfinished or a jam of more than 3999 ms ends
// the game; a pause stands everything still.

#include "FarmTwoCrates.h"
#include "KRandom.h"
#include "MiniGameHarness.h"
#include "OFarmGameLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

// Each test gets a logic for the profile's kingdom, created with the generator seeded and the fake
// clock at 1000 ms. Any scripted draws left over are dropped afterwards.
class FarmLogic : public testing::Test {
protected:
    FarmLogic() {
        KRandom::seed(29);
        harness.widgets.SetClock(1000);
        logic->Create();
    }
    ~FarmLogic() override { KRandom::script({}); }

    OFarmWorld& World() { return *logic->world; }
    int Count(int list) { return World().List(list).live; }
    // The travel state of the crates of a complex (-2 when it has none).
    int TravelOf(int complexId) {
        // The value stays -2 when the complex has no crate. With several crates, the last one
        // visited decides.
        int state = -2;
        World().EachBox([&](OMiniGameBoxBG* box) {
            if (ComplexIdOf(box) == complexId)
                state = box->TravelState;
        });
        return state;
    }
    // Fourteen 40-pixel products from the belt's end (left edge 220) to a right edge of 780:
    // all stand after one step, with no room behind them.
    void FillTheLine() {
        // The left edges are 220, 260, ... 740. The last product's right edge is 780, past the 755
        // limit for a new product.
        for (float left = 220; left < 760; left += 40)
            World().CreateStandardBG(ProductionName[0].c_str(), {left + 20, 548, 0});
    }
    void Update(int steps = 1, uint64_t msPerStep = 0) {
        for (int i = 0; i < steps; i++) {
            // The clock is advanced before each step, so with msPerStep 0 no time passes and a jam
            // ages only through explicit advances.
            harness.widgets.AdvanceClock(msPerStep);
            logic->Update();
        }
    }

    MiniGameHarness harness{{"farm"}, true};
    std::unique_ptr<OFarmGameLogic> logic = std::make_unique<OFarmGameLogic>(ProfileKingdom());
};

} // namespace

// The first step takes a layout (moving the level from 0 to 1), builds complex 0 moving in and
// starts one product.
TEST_F(FarmLogic, TheFirstStepBuildsAComplexAndPutsAProductOnTheLine) {
    EXPECT_EQ(logic->state, OFarmGameLogic::STATE_PLAY);
    Update();
    EXPECT_EQ(World().idCounter, 1);
    EXPECT_GT(Count(World().crates), 0);
    EXPECT_EQ(TravelOf(0), TRAVEL_MOVING_IN);
    EXPECT_EQ(Count(World().products), 1);
    EXPECT_EQ(logic->data->Level(), 1);
    EXPECT_EQ(World().StepCount, 1u);
}

// The two crates, 112 pixels together, stop with their left edge at 400 - 112 / 2 = 344. A
// countdown of 280 steps then runs before they leave, and no new complex starts in the meantime.
TEST_F(FarmLogic, AComplexOfTwoCratesStopsInTheMiddleFor280Steps) {
    World().CreateBoxComplex(&twoCrateComplex);
    OMiniGameBoxBG* leading = World().Box(0);
    int steps = 0;
    while (TravelOf(0) == TRAVEL_MOVING_IN && steps++ < 1000)
        Update();
    ASSERT_EQ(TravelOf(0), TRAVEL_STOPPED);
    EXPECT_EQ(leading->position.x, 344) << "centred on x 400";
    EXPECT_EQ(logic->stopCountdown, 280);
    World().ButtonOn(
        {World().UnitWithId(2)->position.x + 30, World().UnitWithId(2)->position.y + 30});
    Update(279);
    EXPECT_EQ(TravelOf(0), TRAVEL_STOPPED) << "the speed button does not shorten the wait";
    EXPECT_EQ(leading->position.x, 344);
    EXPECT_EQ(World().idCounter, 1);
    Update();
    EXPECT_EQ(TravelOf(0), TRAVEL_LEAVING);
}

TEST_F(FarmLogic, ANewComplexStartsWhenTheLastIsLeavingAndTheCrateAreaIsFree) {
    World().CreateBoxComplex(&twoCrateComplex);
    Update(5);
    EXPECT_EQ(World().idCounter, 1) << "one is moving in";
    World().SetBoxComplexIDTravelState(TRAVEL_LEAVING, 0);
    int started = -1;
    // Room is read before each Update, so the new complex must appear on exactly the step that had
    // room, and never on a step without it.
    for (int step = 0; step < 100 && started < 0; step++) {
        const bool room = World().PossibleBox();
        Update();
        EXPECT_EQ(World().idCounter == 2, room) << "step " << step;
        if (World().idCounter == 2)
            started = step;
    }
    // The second crate's right edge was 912 and goes 2 a step: at 805 or less after 54 steps.
    EXPECT_EQ(started, 54);
}

// The first Update stops the products and the second marks the line jammed, timing from the clock
// at that moment. Only more than 3999 ms ends the game. The elapsed time is also correct when the
// start lies 1000 ms before UINT32_MAX.
TEST_F(FarmLogic, AJamEndsTheGameAfterMoreThan3999Milliseconds) {
    struct {
        uint64_t start, jammedFor;
        bool over;
    } const cases[] = {
        {1000, 3999, false},
        {1000, 4000, true},
        {UINT32_MAX - 1000, 3999, false}, // across the clock's wrap
        {UINT32_MAX - 1000, 4000, true},
    };
    for (const auto& c : cases) {
        // A fresh logic is made for each case, because a game over ends play.
        logic = std::make_unique<OFarmGameLogic>(ProfileKingdom());
        logic->Create();
        harness.widgets.SetClock(c.start);
        FillTheLine();
        Update(); // the products stop
        Update(); // the jam begins
        ASSERT_TRUE(logic->jammed);
        Update(1, c.jammedFor);
        EXPECT_EQ(logic->state == OFarmGameLogic::STATE_GAME_OVER, c.over)
            << c.start << " + " << c.jammedFor;
        OMiniGameBG* product = World().Product(0);
        // A game over sets the products falling.
        EXPECT_EQ(product->FallSpeed != 0, c.over) << "the products fall";
    }
}

// Dragging the last product makes room and clears the jam. Once the product is released, the jam
// starts again from the clock at that step, so the 3000 ms before do not count and 3999 ms more
// still leave the game in play.
TEST_F(FarmLogic, AClearedJamIsTimedAfresh) {
    FillTheLine();
    Update(2);
    Update(1, 3000);
    World().Product(13)->Dragged = true; // the player takes the last one: room again
    Update(1, 500);
    EXPECT_FALSE(logic->jammed);
    World().Product(13)->Dragged = false;
    Update(1, 0);
    Update(1, 3999);
    EXPECT_EQ(logic->state, OFarmGameLogic::STATE_PLAY);
}

TEST_F(FarmLogic, AnUnfinishedCrateLeavingTheScreenEndsTheGameAtOnce) {
    struct {
        int state;
        bool over;
    } const cases[] = {{BOX_EMPTY, true}, {BOX_CLOSED, false}};
    for (const auto& c : cases) {
        logic = std::make_unique<OFarmGameLogic>(ProfileKingdom());
        logic->Create();
        // CreateBox takes the code as a variable it may overwrite with the coloured code.
        int code = CRATE_GREEN_1X1;
        const pos2 at{-20, 100};
        // The crate sits at -20, already past the left limit. The game ends in that same step, and
        // the world is paused, only if the crate is unfinished.
        World().Box(World().CreateBox(code, &at, 9, &twoCrateComplex))->BoxState = c.state;
        Update();
        EXPECT_EQ(logic->state == OFarmGameLogic::STATE_GAME_OVER, c.over) << c.state;
        EXPECT_EQ(World().IsPaused(), c.over);
    }
    // Game over: the world only refreshes.
    const uint64_t steps = World().StepCount;
    const int complexes = World().idCounter;
    logic->state = OFarmGameLogic::STATE_GAME_OVER;
    Update(3);
    EXPECT_EQ(World().StepCount, steps + 3);
    EXPECT_EQ(World().idCounter, complexes);
}

// While the world is paused, 3000 steps of 20 ms (60 s) pass without effect. The first step after
// resuming restarts the jam from its own clock, so 3999 ms more keep the game in play and one more
// millisecond ends it.
TEST_F(FarmLogic, SixtySecondsOfHelpDuringAJamOrAStopChangeNothing) {
    // A jam 3 s old.
    FillTheLine();
    Update(2);
    Update(1, 3000);
    World().SetPause(true);
    Update(3000, 20);
    World().SetPause(false);
    Update(1, 20);
    EXPECT_EQ(logic->state, OFarmGameLogic::STATE_PLAY);
    Update(1, 3999);
    EXPECT_EQ(logic->state, OFarmGameLogic::STATE_PLAY) << "the jam started again on resume";
    Update(1, 1);
    EXPECT_EQ(logic->state, OFarmGameLogic::STATE_GAME_OVER);

    // A stopped complex.
    logic = std::make_unique<OFarmGameLogic>(ProfileKingdom());
    logic->Create();
    World().CreateBoxComplex(&twoCrateComplex);
    while (TravelOf(0) != TRAVEL_STOPPED)
        Update();
    Update(100);
    const int countdown = logic->stopCountdown;
    const int products = Count(World().products);
    World().SetPause(true);
    Update(3000, 20);
    EXPECT_EQ(logic->stopCountdown, countdown);
    EXPECT_EQ(Count(World().products), products);
    EXPECT_EQ(World().idCounter, 1);
    World().SetPause(false);
    Update();
    EXPECT_EQ(logic->stopCountdown, countdown - 1);
}

// A restart from STATE_FAILURE_SHOWN returns to play with empty lists, level 0 and complex ids
// starting again. The next step therefore draws from rows 0..15: draw 15 gives row 15.
TEST_F(FarmLogic, RestartAfterAGameOverBeginsAgainWithASmallComplex) {
    Update();
    for (int i = 0; i < 3; i++)
        logic->data->GetBoxComplex(BOXCOMPLEX_HUGE);
    logic->state = OFarmGameLogic::STATE_FAILURE_SHOWN;
    logic->Restart();
    EXPECT_EQ(logic->state, OFarmGameLogic::STATE_PLAY);
    EXPECT_EQ(logic->data->Level(), 0);
    EXPECT_EQ(Count(World().crates), 0);
    EXPECT_EQ(Count(World().products), 0);
    KRandom::script({15});
    Update();
    EXPECT_EQ(logic->data->Level(), 1);
    OMiniGameBoxBG* crate = World().Box(World().List(World().crates).count - 1);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(ComplexIdOf(crate), 0);
    EXPECT_EQ(ComplexWidthOf(crate), BoxComplex[15].width);
}
