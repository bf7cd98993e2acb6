// The water mill's world: its scenery, the balls of the grid (coming in, moving down, removed in
// groups, dropping when loose, falling at a lost game) and what one refresh does with them.

#include "OMiniGameRewardTxt.h"
#include "OWaterMillGameData.h"
#include "WaterMillFixture.h"

#include <set>

// The world built by the fixture is checked list by list; the second half rebuilds it with Create
// and counts what the first build left behind.
TEST_F(WaterMillTest, TheWorldOpensWithItsScenery) {
    // Every entity of the backgrounds list, in handle order; the third is the help picture, which
    // starts frozen.
    const auto backgrounds = All<OMiniGameBG>(world->backgrounds, [](auto*) { return true; });
    ASSERT_EQ(backgrounds.size(), 3u);
    EXPECT_EQ(backgrounds[2]->ObjectId, OWaterMillWorld::OBJECT_HELP_PICTURE);
    EXPECT_TRUE(backgrounds[2]->frozen);
    // Backings are the statics with TagFlag set that carry the dry-spout object id; there are
    // four, one per spout.
    const auto backings = All<OMiniGameBG>(world->statics, [](OMiniGameBG* bg) {
        return bg->TagFlag && bg->ObjectId == OWaterMillWorld::OBJECT_DRY_SPOUT;
    });
    EXPECT_EQ(backings.size(), 4u);
    const auto eyelids = All<OMiniGameBG>(world->statics, [](OMiniGameBG* bg) {
        return bg->ObjectId == OWaterMillWorld::OBJECT_EYELIDS;
    });
    ASSERT_EQ(eyelids.size(), 1u);
    // Tag4 is the eyelids' countdown, counted down by each refresh as the blink test shows; a
    // fresh world starts it between 100 and 299.
    EXPECT_GE(eyelids[0]->Tag4, 100);
    EXPECT_LT(eyelids[0]->Tag4, 300);
    // The water list holds the surface plus the spouts, and only spouts have TagFlag set; Tag6
    // holds each spout's particle handle.
    const auto spouts = All<OMiniGameBG>(world->water, [](OMiniGameBG* bg) { return bg->TagFlag; });
    ASSERT_EQ(spouts.size(), 4u);
    std::set<int> handles;
    for (OMiniGameBG* spout : spouts)
        handles.insert(spout->Tag6);
    EXPECT_EQ(handles.size(), 4u) << "each spout keeps its own effect";
    EXPECT_EQ(handles.count(-1), 0u);
    ASSERT_NE(Frog(OWaterMillWorld::OBJECT_FROG), nullptr);
    ASSERT_NE(Frog(OWaterMillWorld::OBJECT_TALKING_FROG), nullptr);
    EXPECT_FALSE(Frog(OWaterMillWorld::OBJECT_FROG)->frozen);
    EXPECT_TRUE(Frog(OWaterMillWorld::OBJECT_TALKING_FROG)->frozen);
    ASSERT_NE(Arrow(), nullptr);
    // The arrow's limits are 75 on the left and -75 on the right.
    EXPECT_EQ(Arrow()->proto->LimitLeft, 75);
    EXPECT_EQ(Arrow()->proto->LimitRight, -75);
    EXPECT_NE(world->firstNotice, nullptr);
    EXPECT_NE(world->secondNotice, nullptr);

    // Building it again leaves no entity and no spout effect behind.
    harness.particles->Clear();
    // Create runs on a world that is already built, so the spouts' four effects must be killed,
    // and the water list must again hold one surface and four spouts rather than ten entries.
    world->Create(800, 600);
    EXPECT_EQ(harness.particles->Calls("Kill").size(), 4u);
    EXPECT_EQ(All<OMiniGameBG>(world->water, [](auto*) { return true; }).size(), 5u);
    EXPECT_EQ(world->List(world->frogs).live, 2);
}

TEST_F(WaterMillTest, ANewLineSlidesDownIntoPlaceAndMovingDownTakesEveryBallAlong) {
    // The scripted draws are taken in turn as the new line's colours.
    KRandom::script({1, 2, 3, 8, 9, 10, 11, 12, 13});
    const OWaterMillGameData data;
    world->StepDown();
    data.InitFirstLine();
    world->InitFirstLine();
    EXPECT_EQ(BallLines[0].Offset, WATERMILL_SHIFTED) << "line 1 has offset 0 now";
    ASSERT_EQ(Balls().size(), 8u) << "the blocked cell gets no ball";
    OMiniGameBG* first = BallAt(0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->proto->MatchID, 1);
    EXPECT_EQ(first->TravelState, OWaterMillWorld::BALL_RESTING);
    // x is 180 plus two half-picture widths of 25; Tag6 keeps the same 230, the x the ball holds
    // while it moves.
    EXPECT_EQ(first->position.x, 180 + 25 + 25);
    EXPECT_EQ(first->position.y, 25 - 50) << "one picture above its place";
    EXPECT_EQ(first->Tag6, 230);

    int steps = 0;
    for (; steps < 40 && world->FirstLineIsMoving(); steps++)
        world->GameRefresh();
    // The line slides 50 pixels at 3 a step, so it arrives on step 17, because 16 steps reach only
    // 48.
    EXPECT_EQ(steps, 17) << "50 pixels at 3 a step";
    EXPECT_EQ(first->position.y, 25);

    world->StepDown();
    EXPECT_EQ(BallAt(1, 0), first);
    EXPECT_EQ(BallLines[0].Cells[0].Ball, first->id) << "line 0 stays for the caller";
    for (steps = 0; steps < 40 && first->MoveSpeedY != 0; steps++)
        world->GameRefresh();
    // From y 25 to 68 is 43 pixels; at 3 a step that takes 15 steps.
    EXPECT_EQ(steps, 15);
    EXPECT_EQ(first->position.y, 43 + 25);
    EXPECT_EQ(first->position.x, 230) << "it keeps its x";
}

TEST_F(WaterMillTest, BallsPushedOutOfTheLastLineDrop) {
    std::vector<std::string> grid(WATERMILL_LINES);
    grid[12] = "1.2......";
    grid[13] = "34......#";
    SetGrid(grid);
    OMiniGameBG* last = BallAt(13, 0);
    OMiniGameBG* moved = BallAt(12, 0);
    KRandom::script({0, 5});
    // Both balls of the last line are pushed out; each fall speed here is the scripted draw plus
    // 2, so the draws 0 and 5 give 2 and 7.
    world->StepDown();
    EXPECT_EQ(last->FallSpeed, 2);
    EXPECT_EQ(BallAt(13, 0), moved);
    OMiniGameBG* second = nullptr;
    for (OMiniGameBG* ball : Balls())
        if (ball->proto->MatchID == 4)
            second = ball;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->FallSpeed, 7);
    EXPECT_EQ(second->BlendSpeed, -0.3f);
    EXPECT_EQ(moved->FallSpeed, 0);
    EXPECT_EQ(BallLines[13].Cells[2].Colour, 2);
}

TEST_F(WaterMillTest, ARemovedGroupChangesTheWaterBySoundAndEffect) {
    struct Case {
        const char* what;
        std::vector<std::string> grid;
        int line, cell; // the landed ball
        int score;      // of colour 4's prototype
        int water, after;
        std::vector<int> sounds;
        size_t left; // balls left in the grid
    };
    // Three 4s at score 4 add 12 and four add 16; five would add 20 from 95 but stop at 100; and
    // -30 from 20 stops at 0.
    const Case cases[] = {
        {"three of score 4 add 12", {"444......"}, 0, 1, 4, 50, 62, {2, 2, 2}, 0},
        {"three of score -4 take 4", {"444......"}, 0, 1, -4, 50, 46, {2, 2, 2}, 0},
        {"four", {"4444....."}, 0, 3, 4, 50, 66, {3, 3, 3, 3}, 0},
        {"five, clamped at 100", {"44444...."}, 0, 0, 4, 95, 100, {4, 4, 4, 4, 4}, 0},
        {"clamped at 0", {"444......"}, 0, 0, -30, 20, 0, {2, 2, 2}, 0},
        {"a pair stays", {"44.4....."}, 0, 0, 4, 50, 50, {8}, 3},
        {"colour 1 sticks", {"111......"}, 0, 2, 4, 50, 65, {6, 6, 6}, 0},
        {"across a shifted line",
         {"4........", "4.......#", "4........"},
         2,
         0,
         4,
         50,
         62,
         {2, 2, 2},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world->RemoveAllEntities();
        // Only colour 4's prototype score changes per case, so the colour 1 case runs on colour
        // 1's own score.
        BallProto(4)->Score = c.score;
        SetGrid(c.grid);
        world->WaterLevel = gProfile.Resources.Water = c.water;
        SoundsPlayed();
        EffectsStarted();
        // Matching takes the cell before the line, unlike BallLines, which is indexed line first.
        const int colour = BallLines[size_t(c.line)].Cells[size_t(c.cell)].Colour;
        world->Matching(c.cell, c.line, eWaterBallType(colour));
        EXPECT_EQ(world->WaterLevel, c.after);
        EXPECT_EQ(gProfile.Resources.Water, c.after);
        EXPECT_EQ(SoundsPlayed(), c.sounds);
        size_t inGrid = 0, fading = 0;
        // After Matching no cell may keep its Match flag; a ball still referenced by a cell counts
        // as left.
        for (const sBallLine& line : BallLines)
            for (const sBallCell& cell : line.Cells) {
                EXPECT_FALSE(cell.Match);
                inGrid += cell.Ball != -1;
            }
        for (OMiniGameBG* ball : Balls())
            fading += ball->BlendSpeed < 0;
        EXPECT_EQ(inGrid, c.left);
        EXPECT_EQ(fading, Balls().size() - c.left);
        EXPECT_EQ(EffectsStarted().size(), fading) << "one burst per ball removed";
    }
}

TEST_F(WaterMillTest, EachColourBurstsWithItsOwnEffectWhereItWas) {
    const int effects[WATER_BALL_COLOURS] = {6, 7, 8, 9, 11, 12, 13};
    for (int colour = 0; colour < WATER_BALL_COLOURS; colour++) {
        world->RemoveAllEntities();
        SetGrid({std::string(3, char('0' + colour))});
        const OMiniGameBG* middle = BallAt(0, 1);
        // The position is read before Matching, because the burst is expected where the middle
        // ball was.
        const pos2 at{middle->position.x, middle->position.y};
        EffectsStarted();
        world->Matching(0, 0, eWaterBallType(colour));
        const auto starts = EffectsStarted();
        ASSERT_EQ(starts.size(), 3u) << colour;
        // The recorder names the prototype loaded for the effect's section.
        const auto& section = *world->effects.effects[effects[colour]];
        EXPECT_EQ(section.id, effects[colour]);
        // The expected text follows the recorder's form "Start P @X,Y gG", with P the prototype of
        // the effect section for this colour.
        EXPECT_EQ(starts[1], "Start " + std::to_string(section.prototype) + " @" +
                                 std::to_string(int(at.x)) + "," + std::to_string(int(at.y)) +
                                 " g3")
            << colour;
    }
}

TEST_F(WaterMillTest, LooseBallsDropAndFadeLeavingTheGridConnected) {
    // Removing the three 4s leaves the 1 and the 2 of line 2 touching only the blocked cell of
    // line 1, and the 2 of line 3 hanging from them; the 3 of line 0 stays.
    SetGrid({"444.....3", "........#", ".......12", ".......2."});
    OMiniGameBG* loose[] = {BallAt(2, 7), BallAt(2, 8), BallAt(3, 7)};
    OMiniGameBG* holding = BallAt(0, 8);
    KRandom::script({0, 1, 4});
    world->Matching(1, 0, WATER_BALL_05);
    world->Fallen();
    // The draws 0, 1 and 4 give fall speeds 2, 3 and 6.
    const float speeds[] = {2, 3, 6};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(loose[i]->FallSpeed, speeds[i]) << i;
        EXPECT_EQ(loose[i]->BlendSpeed, -0.3f);
    }
    EXPECT_EQ(holding->FallSpeed, 0);
    EXPECT_EQ(BallAt(0, 8), holding);
    // No Falling flag is left set: the grid's flags match those of an empty grid.
    EXPECT_EQ(FlagText(BallLines, &sBallCell::Falling, WATERMILL_LINES),
              FlagText(GridFromText({}), &sBallCell::Falling, WATERMILL_LINES));
    for (int l = 1; l < WATERMILL_LINES; l++)
        for (int j = 0; j < 8; j++)
            EXPECT_EQ(BallLines[size_t(l)].Cells[size_t(j)].Colour, WATER_CELL_EMPTY) << l << j;
    const int water = world->WaterLevel;
    // Faded balls go at the end of the refresh that finishes them; loose balls give no water.
    for (int step = 0; step < 5; step++)
        world->GameRefresh();
    EXPECT_EQ(Balls().size(), 1u);
    EXPECT_EQ(world->WaterLevel, water);
}

TEST_F(WaterMillTest, ALostGameTakesAThirdOfTheWaterAndLetsEveryBallFall) {
    std::vector<std::string> grid(12, "1");
    grid[11] = "2";
    SetGrid(grid);
    // Twelve filled lines end the game.
    ASSERT_TRUE(world->IsGameOver());
    OMiniGameBG* flying = ReadyBall(3);
    flying->TravelState = OWaterMillWorld::BALL_FLYING;
    // A second ball is made while the first flies; it stays waiting through the fall.
    world->CreateBall(WaterMillBallName[2]);
    world->WaterLevel = 100;
    SoundsPlayed();
    world->AllFalling();
    // A third of 100 is taken, leaving 67, both in the world and in the profile.
    EXPECT_EQ(world->WaterLevel, 67);
    EXPECT_EQ(gProfile.Resources.Water, 67);
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{10});
    EXPECT_FALSE(world->IsGameOver());
    for (int l = 0; l < 12; l++) {
        SCOPED_TRACE(l);
        EXPECT_EQ(BallLines[size_t(l)].Cells[0].Colour, WATER_CELL_EMPTY);
    }
    // Falling balls keep the resting travel state; all twelve grid balls are among them, while the
    // flying and waiting balls are not.
    const auto falling = Balls(OWaterMillWorld::BALL_RESTING);
    ASSERT_EQ(falling.size(), 12u);
    EXPECT_EQ(falling[0]->SpeedY, 1.0f);
    EXPECT_EQ(falling[1]->SpeedY, 1.5f);
    EXPECT_EQ(falling[3]->SpeedY, 4.0f);
    EXPECT_EQ(falling[11]->Gravity, 0.5f);
    EXPECT_TRUE(flying->deleted) << "the flying ball goes";
    // PlayfieldIsEmpty ignores the waiting ball while it is unfrozen; freezing it at the end makes
    // the playfield count it.
    EXPECT_TRUE(world->PlayfieldIsEmpty()) << "the waiting ball is not frozen";

    // Every ball falls off the bottom and is deleted there; the waiting one stays.
    for (int step = 0; step < 200 && Balls().size() > 1; step++)
        world->GameRefresh();
    ASSERT_EQ(Balls().size(), 1u);
    EXPECT_EQ(Balls()[0]->TravelState, OWaterMillWorld::BALL_WAITING);
    Balls()[0]->Freeze(true);
    EXPECT_FALSE(world->PlayfieldIsEmpty());
}

TEST_F(WaterMillTest, TheEyelidsBlinkForEightStepsThenWaitAgain) {
    OMiniGameBG* eyelids = All<OMiniGameBG>(world->statics, [](OMiniGameBG* bg) {
                               return bg->ObjectId == OWaterMillWorld::OBJECT_EYELIDS;
                           }).front();
    // Starting the countdown at 2 brings the blink within a few steps.
    eyelids->Tag4 = 2;
    std::vector<int> counters;
    KRandom::script({250});
    for (int step = 0; step < 11; step++) {
        world->GameRefresh();
        counters.push_back(eyelids->Tag4);
    }
    // From 0 to -7 is the eight-step blink; the refresh after -7 draws the scripted 250 and
    // restarts the wait at 150.
    EXPECT_EQ(counters, (std::vector<int>{1, 0, -1, -2, -3, -4, -5, -6, -7, 150, 149}));
}

TEST_F(WaterMillTest, ThePauseLeavesTheHelpPictureAlone) {
    // Every entity of the five lists is paused except the help picture, which must stay usable
    // while the game is paused.
    world->SetPause(true);
    for (int list : {world->backgrounds, world->statics, world->water, world->frogs, world->arrows})
        world->ForEach(list, [](OEntity* entity) {
            const auto* bg = dynamic_cast<OMiniGameBG*>(entity);
            const bool help = bg && bg->ObjectId == OWaterMillWorld::OBJECT_HELP_PICTURE;
            EXPECT_EQ(static_cast<OMiniGameEntity*>(entity)->Paused, !help);
        });
    // The first notice is not in those lists, so its pause is checked on its own.
    EXPECT_TRUE(world->firstNotice->Paused);
}
