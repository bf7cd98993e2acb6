/*
 * Tests OWindMillWorld's game logic through the WindMillTest fixture. It covers the starting
 * entities and Restart, the grain conveyor (entry, queueing, room, jams, shaking and picking),
 * dropping grains on slots and on the recycler, and pausing. Each test builds entities with
 * fixture helpers such as Grain and StartBag and sets fields directly to reach an edge case. It
 * then calls one world method or steps with GameRefresh, and checks positions, speeds, counters,
 * flour, and the sounds and effects that were recorded.
 */
#include "WindMillFixture.h"

#include "OFHelper.h"
#include "OMiniGameIni.h"
#include "OMiniGameRewardTxt.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Grains enter at x 756: their right edge at 800, 44 pixels (half their picture) right of it.
constexpr float ENTRY_X = 756;
// The grain's pivot lies 44 pixels from its edge, so position = right edge - 44; the cases below
// use this to place grains by their right edge.
constexpr float HALF_WIDTH = 44;

} // namespace

// A new world has two backgrounds, the recycler ready with its left edge at 0, the lift shadow,
// three statics, two units, the lift and conveyor stages, and six millstones. The big stone at
// (452, 270) is shown and the five slots are hidden. There are no sacks and no grains.
TEST_F(WindMillTest, TheWorldOpensWithItsStandardEntitiesAndBuildsThemAgainOnRestart) {
    // The same checks run on the fresh world and after Restart, so a played game must rebuild the
    // same layout.
    auto check = [this] {
        const auto backgrounds = All<OMiniGameBG>(world->backgrounds, [](auto*) { return true; });
        ASSERT_EQ(backgrounds.size(), 2u);
        EXPECT_EQ(backgrounds[0]->proto->name, "windmillbg.ent");
        EXPECT_EQ(backgrounds[1]->ObjectId, OWindMillWorld::OBJECT_HELP_PICTURE);
        EXPECT_TRUE(backgrounds[1]->frozen) << "the frame's help screen is used";
        ASSERT_NE(Recycler(), nullptr);
        EXPECT_EQ(Recycler()->ObjectId, OWindMillWorld::OBJECT_RECYCLER_READY);
        EXPECT_EQ(Recycler()->position.x - Recycler()->proto->Pivot.x, 0) << "its left edge";
        EXPECT_NE(Static(OWindMillWorld::OBJECT_LIFT_SHADOW), nullptr);
        EXPECT_EQ(world->List(world->statics).live, 3);
        EXPECT_EQ(world->List(world->units).live, 2);
        const auto stages = All<OMiniGameAnimBG>(world->stages, [](auto*) { return true; });
        ASSERT_EQ(stages.size(), 2u);
        EXPECT_EQ(stages[0]->Tag2, OWindMillWorld::STAGE_LIFT);
        EXPECT_EQ(stages[1]->Tag2, OWindMillWorld::STAGE_CONVEYOR);
        const auto stones = All<OMiniGameMillStone>(world->millstones, [](auto*) { return true; });
        ASSERT_EQ(stones.size(), 6u);
        EXPECT_FALSE(stones[0]->frozen);
        EXPECT_EQ(stones[0]->proto->MatchID, 0);
        EXPECT_EQ(stones[0]->position.x, 452);
        EXPECT_EQ(stones[0]->position.y, 270);
        for (int kind = 1; kind <= 5; kind++) {
            EXPECT_EQ(stones[size_t(kind)]->proto->MatchID, kind) << "slots in kind order";
            EXPECT_TRUE(stones[size_t(kind)]->frozen) << "hidden until a sack is at the top";
        }
        EXPECT_TRUE(Sacks().empty());
        EXPECT_TRUE(Grains().empty());
    };
    check();
    ASSERT_NE(world->rewardText, nullptr);
    EXPECT_EQ(world->rewardText->Position.x, 458);
    EXPECT_EQ(world->rewardText->Position.y, 230);

    // A game that was played, then restarted: the bonus flag and the flour effect stay.
    world->StartBag(3, 200);
    Grain(WM_PRODUCTION_RYE);
    world->SetMillStoneAmount(10);
    // BonusEarned and FlourEffect are set away from the values they start with, so the checks
    // after Restart can show they were carried over rather than reset.
    world->BonusEarned = false;
    world->FlourEffect = 3;
    world->Restart();
    check();
    EXPECT_FALSE(world->BonusEarned);
    EXPECT_EQ(world->FlourEffect, 3);
}

// A grain stops when its position reaches the right edge of the grain ahead, or x 220 for the
// first. With an 88-pixel picture and a 44-pixel pivot, each grain stops 44 pixels further on:
// 220, 264, 308, 352.
TEST_F(WindMillTest, GrainsEnterFromTheRightAndQueueUpByTheirPositionFromX220) {
    OMiniGameBG* first = Grain(WM_PRODUCTION_CORN);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->position.x, ENTRY_X);
    std::vector<OMiniGameBG*> queue{first};
    for (int step = 0; step < 1200; step++) {
        // A new grain whenever there is room, as the logic makes them.
        if (world->PossibleProduction() && queue.size() < 4)
            queue.push_back(Grain(WM_PRODUCTION_CORN));
        world->GameRefresh();
    }
    // Each stops with its position, not its edge, on the right edge of the one ahead: half the
    // 88-pixel picture further on.
    ASSERT_EQ(queue.size(), 4u);
    // Each grain stops 44 pixels after the one ahead of it.
    const std::vector<float> expected{220, 264, 308, 352};
    for (size_t i = 0; i < queue.size(); i++) {
        EXPECT_EQ(queue[i]->position.x, expected[i]) << i;
        EXPECT_EQ(queue[i]->SpeedX, 0) << i;
    }
}

// PossibleProduction reports room only while no grain that is not being dragged has its right edge
// at 776 or beyond. CreateProduction is looser: it still makes a grain up to a right edge of 805
// and refuses one at 806. A dragged grain counts for neither check.
TEST_F(WindMillTest, RoomForGrainsCountsTheGrainsOnTheLineOnly) {
    struct Case {
        float rightEdge;
        bool dragged;
        bool room;  // PossibleProduction
        bool spawn; // CreateProduction makes one
    };
    const Case cases[] = {
        {775, false, true, true},   {776, false, false, true}, {805, false, false, true},
        {806, false, false, false}, {806, true, true, true},
    };
    for (const Case& c : cases) {
        // Restart clears the grains, so each case begins with only the grain it places.
        world->Restart();
        OMiniGameBG* grain = Grain(WM_PRODUCTION_RICE, c.rightEdge - HALF_WIDTH, 300);
        grain->Dragged = c.dragged;
        EXPECT_EQ(world->PossibleProduction(), c.room) << c.rightEdge;
        world->CreateProduction("wheat.ent");
        EXPECT_EQ(Grains().size(), c.spawn ? 2u : 1u) << c.rightEdge;
    }
}

// ProductionLineHalt is true only when no undragged grain on the line is moving and there is no
// room for a new one. A held grain is ignored even if it is moving, moving the last grain back to
// x 700 makes room, and falling grains after a shake also end the halt.
TEST_F(WindMillTest, TheLineJamsWhenNothingOnItMovesAndThereIsNoRoom) {
    EXPECT_FALSE(world->ProductionLineHalt()) << "an empty line";
    OMiniGameBG* last = Grain(WM_PRODUCTION_RYE, 790, 560);
    last->SpeedX = 0;
    EXPECT_TRUE(world->ProductionLineHalt());
    OMiniGameBG* held = Grain(WM_PRODUCTION_RYE, 300, 300);
    held->Dragged = true;
    held->SpeedX = -1;
    EXPECT_TRUE(world->ProductionLineHalt()) << "a held grain does not count";
    OMiniGameBG* moving = Grain(WM_PRODUCTION_BARLEY, 500, 560);
    EXPECT_FALSE(world->ProductionLineHalt());
    moving->SpeedX = 0;
    EXPECT_TRUE(world->ProductionLineHalt());
    last->position.x = 700;
    EXPECT_FALSE(world->ProductionLineHalt()) << "room for another";
    last->position.x = 790;
    world->StartProductionShake();
    EXPECT_FALSE(world->ProductionLineHalt()) << "falling grains";
}

// The shake stops every grain that is not being held and sets its FallSpeed to 0.02; the held
// grain keeps its FallSpeed of 0. Within 100 steps all the falling grains drop below y 600 and are
// deleted.
TEST_F(WindMillTest, AShakeDropsTheGrainsOnTheLineBelowTheScreen) {
    OMiniGameBG* held = Grain(WM_PRODUCTION_WHEAT, 400, 300);
    held->Dragged = true;
    Grain(WM_PRODUCTION_CORN, 500);
    Grain(WM_PRODUCTION_RICE, 600);
    world->StartProductionShake();
    for (OMiniGameBG* grain : Grains()) {
        if (grain == held)
            continue;
        EXPECT_EQ(grain->SpeedX, 0);
        EXPECT_FLOAT_EQ(grain->FallSpeed, 0.02f);
    }
    EXPECT_EQ(held->FallSpeed, 0);
    for (int step = 0; step < 100 && Grains().size() > 1; step++)
        world->GameRefresh();
    ASSERT_EQ(Grains().size(), 1u) << "fallen grains are deleted below y 600";
    EXPECT_EQ(Grains()[0], held);
}

// Dragged, falling and frozen grains are skipped. From the rest, the nearest one strictly inside
// 50 pixels is picked. At x 320 the grain at 330 (10 away) beats the one at 300 (20 away). At x
// 270 only the grain at 300 (30 away) qualifies, and at x 250 it sits exactly 50 away, so nothing
// is picked.
TEST_F(WindMillTest, APickTakesTheNearestGrainOnTheLineWithin50Pixels) {
    OMiniGameBG* far = Grain(WM_PRODUCTION_CORN, 300, 560);
    OMiniGameBG* near = Grain(WM_PRODUCTION_RYE, 330, 560);
    Grain(WM_PRODUCTION_RICE, 320, 560)->Dragged = true;
    Grain(WM_PRODUCTION_RICE, 321, 560)->FallSpeed = 1;
    Grain(WM_PRODUCTION_RICE, 322, 560)->Freeze(true);
    SoundsPlayed();
    EXPECT_EQ(world->GetNearestProduction({320, 560}), near);
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{2});
    EXPECT_EQ(world->GetNearestProduction({270, 560}), far);
    EXPECT_EQ(world->GetNearestProduction({250, 560}), nullptr) << "exactly 50 pixels away";
    EXPECT_EQ(world->GetNearestProduction({600, 100}), nullptr);
    // Sound 2 plays once for each successful pick; the two misses add nothing.
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{2});
}

// A split of 11 gives rye 2 and wheat 3. A grain hovering within 90 pixels of its own slot sets
// that slot's alpha to 0.5, and at 90 the highlight goes. Dropped on its own slot, the grain pays
// Production flour, lowers both the slot and the sack by one, adds 60 spin steps, and sets
// FlourEffect.
TEST_F(WindMillTest, AGrainDroppedOnItsSlotPaysAndCountsTheSlotAndTheSackDown) {
    world->StartBag(3, 150);
    world->SetMillStoneAmount(11);
    OMiniGameBagBG* sack = Sacks()[0];
    sack->Number = 11;
    OMiniGameMillStone* rye = Millstone(WM_PRODUCTION_RYE);
    OMiniGameMillStone* wheat = Millstone(WM_PRODUCTION_WHEAT);
    ASSERT_EQ(rye->CornsCounter, 2);
    OMiniGameBG* grain = Grain(WM_PRODUCTION_RYE);

    // Hovering highlights the slot within 90 pixels; another kind's slot is passed over.
    grain->position = {rye->position.x + 89, rye->position.y, 0};
    EXPECT_FALSE(world->DraggedMouseOver(grain, false));
    EXPECT_EQ(rye->Alpha, 0.5f);
    grain->position = {rye->position.x + 90, rye->position.y, 0};
    EXPECT_FALSE(world->DraggedMouseOver(grain, false));
    EXPECT_EQ(rye->Alpha, 1) << "the highlight goes";
    grain->position = wheat->position;
    EXPECT_FALSE(world->DraggedMouseOver(grain, true)) << "a grain of another kind is refused";
    EXPECT_EQ(Flour(), 0);
    EXPECT_EQ(wheat->CornsCounter, 3);

    EffectsStarted();
    SoundsPlayed();
    // Fixing the handle the particle harness gives out next makes the FlourEffect value checked
    // below predictable.
    harness.particles->nextHandle = 40;
    OverSlot(grain, WM_PRODUCTION_RYE);
    EXPECT_TRUE(world->DraggedMouseOver(grain, true));
    EXPECT_EQ(Flour(), gMiniGameIni.Windmill.Production);
    EXPECT_EQ(rye->CornsCounter, 1);
    EXPECT_FALSE(rye->frozen);
    EXPECT_EQ(sack->Number, 10);
    EXPECT_EQ(Millstone(0)->SpinCounter, 60) << "the big stone spins for 3.0 / 0.05 steps";
    EXPECT_EQ(world->FlourEffect, 41);
    EXPECT_TRUE(world->ActiveFlourEmittingEffect());
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{3});
    EXPECT_EQ(EffectsStarted(),
              (std::vector<std::string>{
                  Format("Start 0 @%g,%g g3", double(rye->position.x), double(rye->position.y)),
                  "Start 0 @452,270 g4", "Start 0 @452,300 g3"}));

    // The last grain of a slot hides it.
    OverSlot(grain, WM_PRODUCTION_RYE);
    EXPECT_TRUE(world->DraggedMouseOver(grain, true));
    EXPECT_EQ(rye->CornsCounter, 0);
    EXPECT_TRUE(rye->frozen);
    EXPECT_FALSE(world->DraggedMouseOver(grain, true)) << "a hidden slot takes nothing";
    EXPECT_EQ(Flour(), 2 * gMiniGameIni.Windmill.Production);
    EXPECT_EQ(sack->Number, 9);
}

// The slot's flour is added but capped at 9999.
TEST_F(WindMillTest, FlourFromSlotsStopsAt9999) {
    world->SetMillStoneAmount(10);
    gProfile.Resources.Flour = 9999;
    OMiniGameBG* grain = Grain(WM_PRODUCTION_BARLEY);
    OverSlot(grain, WM_PRODUCTION_BARLEY);
    EXPECT_TRUE(world->DraggedMouseOver(grain, true));
    EXPECT_EQ(Flour(), 9999);
}

TEST_F(WindMillTest, TheReadyRecyclerTakesAGrainWithin100PixelsAndTheBonusGoes) {
    OMiniGameBG* recycler = Recycler();
    const pos3 home = recycler->position;
    OMiniGameBG* grain = Grain(WM_PRODUCTION_CORN);
    grain->position = {home.x + 100, home.y, 0};
    EXPECT_FALSE(world->DraggedMouseOver(grain, true)) << "exactly 100 pixels away";
    EXPECT_TRUE(world->BonusEarned);
    grain->position = {home.x + 60, home.y + 79, 0};
    EXPECT_FALSE(world->DraggedMouseOver(grain, false));
    EXPECT_FLOAT_EQ(recycler->Alpha, 0.7f);
    SoundsPlayed();
    EffectsStarted();
    EXPECT_TRUE(world->DraggedMouseOver(grain, true));
    EXPECT_FALSE(world->BonusEarned);
    EXPECT_EQ(Flour(), 0);
    EXPECT_EQ(recycler->ObjectId, OWindMillWorld::OBJECT_RECYCLER_TRAVELLING);
    EXPECT_EQ(recycler->Alpha, 1);
    EXPECT_EQ(recycler->SpeedX, -gMiniGameIni.Windmill.RecyclerSpeedX);
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{6});
    EXPECT_EQ(EffectsStarted(), std::vector<std::string>{"Start 0 @50,490 g3"});

    // It slides out to x -60 and back to its left edge 0, taking nothing on the way.
    float leftmost = home.x;
    int steps = 0;
    for (; steps < 200 && recycler->ObjectId == OWindMillWorld::OBJECT_RECYCLER_TRAVELLING;
         steps++) {
        grain->position = recycler->position;
        EXPECT_FALSE(world->DraggedMouseOver(grain, true)) << "step " << steps;
        world->GameRefresh();
        leftmost = std::min(leftmost, recycler->position.x);
    }
    EXPECT_EQ(leftmost, -60);
    EXPECT_EQ(recycler->ObjectId, OWindMillWorld::OBJECT_RECYCLER_READY);
    EXPECT_EQ(recycler->position.x, home.x);
    EXPECT_EQ(recycler->SpeedX, 0);
    // At 4 pixels a step, 15 steps reach x -60; another 15 bring it back to 0, and one more step
    // sets it ready.
    EXPECT_EQ(steps, 31) << "15 steps out, 15 back, one to arrive";
    world->GameRefresh();
    EXPECT_EQ(recycler->position.x, home.x) << "it stays";
    grain->position = home;
    EXPECT_TRUE(world->DraggedMouseOver(grain, true)) << "ready again";
}

// Pausing stops every entity except the help picture, which makes 16 paused and 1 running. It also
// pauses the reward text and the particle groups g4 and g3. Positions do not change over ten
// paused steps, and the first step after resuming moves both the grain and the sack again.
TEST_F(WindMillTest, APauseStopsEveryEntityButTheHelpPicture) {
    world->StartBag(3, 300);
    OMiniGameBG* grain = Grain(WM_PRODUCTION_WHEAT);
    harness.particles->Clear();
    world->SetPause(true);
    int paused = 0, running = 0;
    for (int list = 0; list < world->ListCount(); list++)
        world->ForEach(list, [&](OEntity* entity) {
            auto* bg = dynamic_cast<OMiniGameBG*>(entity);
            const bool help = bg && bg->ObjectId == OWindMillWorld::OBJECT_HELP_PICTURE;
            EXPECT_EQ(static_cast<OMiniGameEntity*>(entity)->Paused, !help);
            (help ? running : paused)++;
        });
    EXPECT_EQ(running, 1);
    EXPECT_EQ(paused, 16);
    EXPECT_TRUE(world->rewardText->Paused);
    EXPECT_EQ(harness.particles->Calls(), (std::vector<std::string>{"Pause g4", "Pause g3"}));
    const float x = grain->position.x, y = Sacks()[0]->position.y;
    for (int step = 0; step < 10; step++)
        world->GameRefresh();
    EXPECT_EQ(grain->position.x, x);
    EXPECT_EQ(Sacks()[0]->position.y, y);
    world->SetPause(false);
    world->GameRefresh();
    EXPECT_LT(grain->position.x, x);
    EXPECT_LT(Sacks()[0]->position.y, y);
}
