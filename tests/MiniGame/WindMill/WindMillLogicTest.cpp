#include "OWindMillGameLogic.h"

#include "WindMillFixture.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr uint32_t STEP_MS = 20;

} // namespace

class WindMillLogic : public WindMillTest {
protected:
    WindMillLogic() {
        ownWorld.reset();
        logic.Create();
        world = logic.world.get();
    }

    // Steps until the grain line jams, the clock moving by stepMs a step; false when it never
    // does.
    bool RunUntilJammed(uint32_t stepMs = STEP_MS) {
        for (int step = 0; step < 3000; step++) {
            logic.Update();
            if (logic.Jammed)
                return true;
            harness.widgets.AdvanceClock(stepMs);
        }
        return false;
    }
    // Steps with the clock moved by ms first.
    void StepAfter(uint64_t ms) {
        harness.widgets.AdvanceClock(ms);
        logic.Update();
    }
    // From the first step of a jam: 3999 ms later the game plays on, 4000 ms later it is over.
    void ExpectTheGameToEndAfter4000Ms() {
        StepAfter(3999);
        EXPECT_EQ(logic.state, OWindMillGameLogic::STATE_PLAY);
        StepAfter(1);
        EXPECT_EQ(logic.state, OWindMillGameLogic::STATE_GAME_OVER);
    }
    bool AllFalling() {
        const auto grains = Grains();
        return std::all_of(grains.begin(), grains.end(),
                           [](OMiniGameBG* grain) { return grain->FallSpeed != 0; });
    }

    OWindMillGameLogic logic{ProfileKingdom()};
};

TEST_F(WindMillLogic, TheFirstStepPlacesTwoSacksAndNoGrainComesBeforeTheUpperTopsOut) {
    EXPECT_EQ(logic.state, OWindMillGameLogic::STATE_SETUP);
    logic.Update();
    EXPECT_EQ(logic.state, OWindMillGameLogic::STATE_PLAY);
    auto sacks = Sacks();
    ASSERT_EQ(sacks.size(), 2u);
    // Placed, then lifted one step by the refresh.
    EXPECT_EQ(sacks[0]->position.y, 265.19788f - 1);
    EXPECT_EQ(sacks[1]->position.y, 371.99896f - 1);

    int step = 1;
    for (; step < 400 && Grains().empty(); step++) {
        const bool arrived = world->IsAvailableBag();
        logic.Update();
        EXPECT_EQ(Grains().empty(), !arrived) << "step " << step;
    }
    EXPECT_FALSE(Grains().empty());
    EXPECT_LE(sacks[0]->position.y, 150 + 2);
    EXPECT_GT(step, 100) << "the upper sack rose from 265 to 152 first";
}

TEST_F(WindMillLogic, SacksStartOneAtATimeAndNeverOverlapOnTheLift) {
    int starts = 0;
    for (int step = 0; step < 1500; step++) {
        // The player keeps the belt clear, so that no jam ends the game meanwhile.
        for (OMiniGameBG* grain : Grains())
            grain->Delete();
        const bool room = world->PossibleBag();
        const size_t before = Sacks().size();
        logic.Update();
        if (Sacks().size() > before) {
            EXPECT_TRUE(room || step == 0) << "step " << step;
            EXPECT_EQ(Sacks().size(), before + (step == 0 ? 2 : 1));
            starts++;
        }
        auto sacks = Sacks();
        std::sort(sacks.begin(), sacks.end(),
                  [](auto* a, auto* b) { return a->position.y < b->position.y; });
        for (size_t i = 1; i < sacks.size(); i++)
            EXPECT_GT(sacks[i]->position.y - (sacks[i - 1]->position.y + 90), -1.0f)
                << "less than one step's rise into the sack ahead, step " << step;
    }
    // The first two, then one each time the lowest has risen clear of the foot: the lift holds
    // the top sack and three waiting below it.
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(Sacks().size(), 4u);
}

TEST_F(WindMillLogic, AFullSackDropsEveryGrainAndLeavesOnceTheFlourHasPoured) {
    for (int step = 0; step < 200 && Grains().size() < 3; step++)
        logic.Update();
    ASSERT_EQ(Grains().size(), 3u);
    // The player puts one grain into its slot: the flour starts pouring.
    harness.particles->nextHandle = 70;
    OMiniGameBG* grain = Grains()[0];
    const int kind = grain->proto->MatchID;
    OverSlot(grain, kind);
    ASSERT_TRUE(world->DraggedMouseOver(grain, true));
    grain->Delete();
    ASSERT_EQ(world->FlourEffect, 71);
    OMiniGameBagBG* top = Sacks()[0];
    top->Number = 0;

    for (int step = 0; step < 50; step++) {
        logic.Update();
        EXPECT_TRUE(AllFalling()) << "step " << step;
        EXPECT_EQ(top->TravelState, OWindMillWorld::SACK_AT_TOP) << "the flour still pours";
    }
    EXPECT_TRUE(events.empty());
    harness.particles->miniGameFinished.insert(71);
    logic.Update(); // the refresh sees the effect end
    EXPECT_FALSE(world->ActiveFlourEmittingEffect());
    logic.Update();
    EXPECT_EQ(top->TravelState, OWindMillWorld::SACK_LEAVING);
    for (int step = 0; step < 50; step++)
        logic.Update();
    EXPECT_EQ(events, std::vector<std::string>{"event OnSackCompleted"}) << "once per sack";
    EXPECT_TRUE(AllFalling()) << "grains made meanwhile fall off too";
    EXPECT_EQ(logic.state, OWindMillGameLogic::STATE_PLAY);
}

TEST_F(WindMillLogic, AJamOf3999MsPlaysOnAnd4000MsEndsTheGame) {
    harness.widgets.SetClock(100000);
    ASSERT_TRUE(RunUntilJammed());
    EXPECT_FALSE(AllFalling());
    ExpectTheGameToEndAfter4000Ms();
    EXPECT_TRUE(AllFalling());
    const size_t sacks = Sacks().size();
    StepAfter(10000);
    EXPECT_EQ(logic.state, OWindMillGameLogic::STATE_GAME_OVER) << "the game stays over";
    EXPECT_EQ(Sacks().size(), sacks);
}

TEST_F(WindMillLogic, AJamClearedWithinFourSecondsIsTimedAfreshTheNextTime) {
    ASSERT_TRUE(RunUntilJammed());
    StepAfter(3000);
    // The player throws the newest grain away: there is room again.
    auto grains = Grains();
    OMiniGameBG* last = *std::max_element(grains.begin(), grains.end(), [](auto* a, auto* b) {
        return a->position.x < b->position.x;
    });
    last->Delete();
    StepAfter(STEP_MS);
    EXPECT_FALSE(logic.Jammed);
    ASSERT_TRUE(RunUntilJammed());
    ExpectTheGameToEndAfter4000Ms();
}

TEST_F(WindMillLogic, AJamAcrossTheClocksWrapIsTimedRight) {
    // The clock's reading wraps at 2^32 milliseconds, 1000 ms after the jam starts.
    harness.widgets.SetClock((uint64_t(1) << 32) - 1000);
    ASSERT_TRUE(RunUntilJammed(0));
    ExpectTheGameToEndAfter4000Ms();
}

TEST_F(WindMillLogic, APauseDuringAJamMakesNothingAndTheJamIsTimedAfreshAfterIt) {
    ASSERT_TRUE(RunUntilJammed());
    StepAfter(3000);
    const size_t grains = Grains().size(), sacks = Sacks().size();
    OMiniGameBagBG* top = Sacks()[0];
    top->Number = 0; // a full sack would leave
    // The help screen is open for 60 s.
    world->SetPause(true);
    for (int step = 0; step < 3000; step++)
        StepAfter(STEP_MS);
    EXPECT_EQ(logic.state, OWindMillGameLogic::STATE_PLAY);
    EXPECT_EQ(Grains().size(), grains);
    EXPECT_EQ(Sacks().size(), sacks);
    EXPECT_FALSE(AllFalling());
    EXPECT_EQ(top->TravelState, OWindMillWorld::SACK_AT_TOP);
    EXPECT_TRUE(events.empty());

    world->SetPause(false);
    top->Number = 1; // the sack is not full after all: the jam goes on
    logic.Update();
    ASSERT_TRUE(logic.Jammed);
    ExpectTheGameToEndAfter4000Ms();
}

TEST_F(WindMillLogic, AfterRestartTheLiftStartsEmptyAndTheFirstSackRisesFromItsStart) {
    ASSERT_TRUE(RunUntilJammed());
    StepAfter(4000);
    ASSERT_EQ(logic.state, OWindMillGameLogic::STATE_GAME_OVER);
    logic.Restart();
    EXPECT_EQ(logic.state, OWindMillGameLogic::STATE_PLAY);
    EXPECT_EQ(logic.world.get(), world) << "the world is rebuilt, not made anew";
    EXPECT_TRUE(Sacks().empty());
    EXPECT_TRUE(Grains().empty());
    EXPECT_FALSE(logic.Jammed);
    logic.Update();
    ASSERT_EQ(Sacks().size(), 1u);
    EXPECT_EQ(Sacks()[0]->position.x, 660);
    EXPECT_EQ(Sacks()[0]->position.y, 480 - 1) << "from its start, lifted one step";
    EXPECT_EQ(logic.state, OWindMillGameLogic::STATE_PLAY);
}
