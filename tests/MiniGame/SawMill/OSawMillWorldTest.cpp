/*
 * Checks the saw mill world that the SawMillTest fixture builds over a board the tests fill layer
 * by layer: what a new world creates, how shown stones fade in, how hovers and clicks select and
 * match pairs, how wood, bonuses and the wood bar are paid, and how shuffling and falling work.
 * Each test sets rows with SetLayer, shows them with Show and advances steps with Refresh. Played
 * and Effects are called once before an action to drain what earlier steps recorded, and again
 * afterwards so only that action's sounds and effects are compared. Tests that loop over cases
 * remake the world for each case.
 */
#include "OSawMillWorld.h"

#include "KRandom.h"
#include "OMiniGameBG.h"
#include "OMiniGameRewardTxt.h"
#include "OMiniGameUnit.h"
#include "SawMillFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Walks one list of the world and returns the first background whose ObjectId matches, or nullptr
// when none does; the !found check keeps the first match when several share an id.
OMiniGameBG* FindBG(OSawMillWorld& world, int list, int objectId) {
    OMiniGameBG* found = nullptr;
    world.ForEach(list, [&](OEntity* entity) {
        auto* bg = static_cast<OMiniGameBG*>(entity);
        if (!found && bg->ObjectId == objectId)
            found = bg;
    });
    return found;
}

} // namespace

TEST_F(SawMillTest, CreatesTheMillWithEmptyWoodBarFullTimeBarAndHiddenShadows) {
    OMiniGameBG* bar = FindBG(*world, world->indicators, OSawMillWorld::OBJECT_WOOD_BAR);
    ASSERT_NE(bar, nullptr);
    // A CutTop of 120 is the empty bar; later tests lower it one pixel for each wood counted.
    EXPECT_EQ(bar->CutTop, 120);
    int timeBars = 0;
    world->ForEach(world->statics, [&](OEntity* entity) {
        auto* bg = static_cast<OMiniGameBG*>(entity);
        if (bg->ObjectId == OSawMillWorld::OBJECT_TIME_BAR) {
            timeBars++;
            EXPECT_EQ(bg->CutTop, 0);
            // The time bars are uncut and keep the full 480-pixel height of their picture, so they
            // start full.
            EXPECT_EQ(bg->proto->picture.GetHeight(), 480);
        }
    });
    EXPECT_EQ(timeBars, 2);
    for (int id : {OSawMillWorld::OBJECT_SHADOW_FIRST, OSawMillWorld::OBJECT_SHADOW_SECOND}) {
        OMiniGameBG* shadow = FindBG(*world, world->indicators, id);
        ASSERT_NE(shadow, nullptr) << id;
        EXPECT_TRUE(shadow->frozen);
        EXPECT_EQ(shadow->Alpha, 0);
    }
    OMiniGameBG* help = FindBG(*world, world->backgrounds, OSawMillWorld::OBJECT_HELP);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->frozen);
    // The live counts fix how many entities each list holds, so an extra or a missing creation
    // fails here.
    EXPECT_EQ(world->List(world->backgrounds).live, 2);
    EXPECT_EQ(world->List(world->statics).live, 10);
    std::vector<std::string> units;
    world->ForEach(world->units, [&](OEntity* entity) {
        auto* unit = static_cast<OMiniGameUnit*>(entity);
        // Each unit steps its frames at its proto's MoveSpeed; a set DrawPass is recorded as "
        // behind" in the name list below.
        EXPECT_EQ(unit->FrameStep, unit->proto->MoveSpeed);
        units.push_back(unit->proto->name + (unit->DrawPass ? " behind" : ""));
    });
    EXPECT_EQ(units, (std::vector<std::string>{
                         "valuestone1.ent", "valuestone3.ent", "valuestone5.ent", "valuestone7.ent",
                         "sawmill_chanim_cutter1.ent", "sawmill_chanim_sawtwins.ent",
                         "saw_disc_anim.ent behind"}));
    for (OMiniGameRewardTxt* text :
         {world->TimeBonusText, world->SuperBonusText, world->TimeOutText, world->NoMovesText})
        EXPECT_NE(text, nullptr);
    // Eleven effects must be live in the effect list once the world is made.
    EXPECT_EQ(world->effects.effects.live, 11);
}

TEST_F(SawMillTest, ShownStonesFadeInWhereTheirLayerPutsThem) {
    SetLayer(board, 0, {"1......2"});
    SetLayer(board, 1, {".3......"}, 5, -7);
    SetLayer(board, 2, {"4......."}, 0, 0, true);
    Show();
    // Layer 2 is marked skipped, so ShowLayer returns false for it and makes no stone.
    EXPECT_FALSE(world->ShowLayer(&board.Layers[2]));
    EXPECT_EQ(board.Layers[2].StoneIds[0], -1) << "a skipped layer shows nothing";
    const OMiniGameStoneBG* second = Stone(1, 1);
    ASSERT_NE(second, nullptr);
    // x is the board's left 223, plus one 40-pixel column for cell 1, plus the layer's OffsetX of
    // 5; y is the top 176, raised 4 for layer 1, plus its OffsetY of -7.
    EXPECT_EQ(second->position.x, 223 + 40 + 5);
    EXPECT_EQ(second->position.y, 176 - 4 - 7);
    EXPECT_EQ(second->proto->name, "valuestone_05.ent");
    // Within a row the columns are made from the right.
    EXPECT_GT(Stone(0, 0)->id, Stone(0, 7)->id);
    EXPECT_EQ(world->SumStones(), 3);
    EXPECT_EQ(Stone(0, 0)->Alpha, 0);
    // Init stays true while the shown stones are still fading in from Alpha 0.
    EXPECT_TRUE(world->Init());
    Refresh(48);
    EXPECT_TRUE(world->Init());
    Refresh(3); // 0.02 a step, in floats
    EXPECT_FALSE(world->Init()) << "fully shown after 50 steps";

    // A stone that cannot be made leaves its cell empty, so no rule meets it.
    SetLayer(board, 3, {"55......"});
    // Without the proto registry no stone can be made; the registry is put back straight after the
    // call, so nothing else runs without it.
    OEntityProtoRegistry* registry = gEntityProtoRegistry;
    gEntityProtoRegistry = nullptr;
    world->ShowLayer(&board.Layers[3]);
    gEntityProtoRegistry = registry;
    EXPECT_EQ(board.Layers[3].Cells[0], STONE_NONE);
    // Both 5s of layer 3 fail: the first cell is emptied and the second keeps no stone id.
    EXPECT_EQ(board.Layers[3].StoneIds[1], -1);
}

// The board's first row: stones A and B of type 1, C and D of type 2; the hint pairs A and B.
TEST_F(SawMillTest, ClicksAndHoversSelectDeselectAndMatch) {
    // Each case remakes the world with row 0 "1.1.2.2.", so A and B are type 1, C is type 2 and
    // cell 7 is empty. A case starts with nothing selected, with A clicked, or with the hint
    // showing A and B, then hovers or clicks one target. For example, with A selected a hover dims
    // B to 0.5 but leaves C at 1, and clicking A again deselects it and records sound 7.
    enum Before { NONE, FIRST_A, HINT_AB };
    enum Target { A = 0, B = 2, C = 4, EMPTY = 7 };
    struct Case {
        Before before;
        bool click;
        Target target;
        bool matched;
        int first, second; // the selected cells after, -1 none
        std::vector<int> sounds;
        // Checked only when the target holds a stone and no match happened; a hovered stone that
        // may be taken drops to 0.5.
        float targetAlpha = 1; // the target stone's after
    };
    const Case cases[] = {
        {NONE, true, A, false, A, -1, {6}, 1},       {NONE, false, A, false, -1, -1, {}, 0.5f},
        {NONE, true, EMPTY, false, -1, -1, {}},      {FIRST_A, true, A, false, -1, -1, {7}, 1},
        {FIRST_A, false, A, false, A, -1, {}, 0.5f}, {FIRST_A, true, B, true, -1, -1, {6}},
        {FIRST_A, false, B, false, A, -1, {}, 0.5f}, {FIRST_A, true, C, false, C, -1, {6}, 1},
        {FIRST_A, false, C, false, A, -1, {}, 1},    {FIRST_A, true, EMPTY, false, A, -1, {}},
        {HINT_AB, true, A, true, -1, -1, {6}},       {HINT_AB, true, B, true, -1, -1, {6}},
        {HINT_AB, true, C, false, C, -1, {6}, 1},    {HINT_AB, false, A, false, A, B, {}},
        {HINT_AB, true, EMPTY, false, A, B, {}},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        world.reset(); // its end gives back the pictures the next one loads
        world = harness.MakeWorld<OSawMillWorld>(board);
        SetLayer(board, 0, {"1.1.2.2."});
        Show();
        Refresh(50);
        // The second argument of MouseOver marks a click; false is a hover.
        if (c.before == FIRST_A)
            world->MouseOver(CellCentre(A, 0), true);
        if (c.before == HINT_AB) {
            // AutoHint(true) must find A and B, leaving them as the first and second cells.
            ASSERT_TRUE(world->AutoHint(true));
        }
        // Drains the setup's sounds so only the tested action's remain.
        Played();
        const int woodBefore = gProfile.Resources.Wood;
        OMiniGameStoneBG* target = Stone(0, c.target);

        EXPECT_EQ(world->MouseOver(CellCentre(c.target, 0), c.click), c.matched);
        EXPECT_EQ(world->FirstCell, c.first);
        EXPECT_EQ(world->SecondCell, c.second);
        EXPECT_EQ(world->FirstLayer, c.first < 0 ? -1 : 0);
        EXPECT_EQ(Played(), c.sounds);
        OMiniGameBG* shadow = FindBG(*world, world->indicators, OSawMillWorld::OBJECT_SHADOW_FIRST);
        // The first shadow is unfrozen exactly when a first cell is selected, and then it sits at
        // that stone's x.
        EXPECT_EQ(!shadow->frozen, c.first >= 0);
        if (c.first >= 0) {
            EXPECT_EQ(shadow->position.x, Stone(0, c.first)->position.x);
        }
        if (c.matched) {
            EXPECT_EQ(board.Layers[0].Cells[A], STONE_NONE);
            EXPECT_EQ(board.Layers[0].Cells[B], STONE_NONE);
            EXPECT_EQ(gProfile.Resources.Wood, woodBefore + 1) << "type 1 scores 1, at the click";
            // A matched stone is left moving; the next test counts 40 steps for the pair to reach
            // the saw.
            EXPECT_TRUE(target->Moving);
        } else if (target) {
            EXPECT_NEAR(target->Alpha, c.targetAlpha, 1e-5);
            EXPECT_EQ(gProfile.Resources.Wood, woodBefore);
        }
    }
}

// Seven rows each hold one pair at columns 0 and 7. Types 1 to 4 score their type and type 5
// scores nothing, all paid at the click. The last row also clears the board, and the 20 is paid at
// that same click. The matching bonus of 5 is paid only after row 4's pair arrives, because it is
// the fifth value pair in a row. Worked total: 1+2+3+4+1+0+2 plus 20 plus 5 gives 38, and the bar
// shows 18 of it.
TEST_F(SawMillTest, ValuePairsPayAtTheClickAndEveryFifthInARowPaysTheBonusOnArrival) {
    gMiniGameIni.Sawmill.MatchingBonus = 5;
    gMiniGameIni.Sawmill.SetClearedInTimeBonus = 20;
    // One pair a row, at both ends: types 1, 2, 3, 4, 1, a plain one (5), then 2.
    SetLayer(board, 0,
             {"1......1", "2......2", "3......3", "4......4", "1......1", "5......5", "2......2"});
    Show();
    Refresh(50);
    auto take = [&](int row) {
        world->MouseOver(CellCentre(0, row), true);
        world->MouseOver(CellCentre(7, row), true);
    };
    const int scores[] = {1, 2, 3, 4, 1, 0, 2};
    int paid = 0;
    for (int row = 0; row < SAWMILL_ROWS; row++) {
        SCOPED_TRACE(row);
        take(row);
        paid += scores[row];
        if (row == SAWMILL_ROWS - 1)
            paid += 20; // the board is cleared
        EXPECT_EQ(gProfile.Resources.Wood, paid) << "paid at the click";
        Played();
        Effects();
        Refresh(40); // the pair reaches the saw
        if (row == 0) {
            // Each stone of a value pair records sounds 2 then 5 when it arrives.
            EXPECT_EQ(Played(), (std::vector<int>{2, 5, 2, 5}));
            EXPECT_EQ(Effects(), (std::vector<std::string>{"0 g3", "1 g4", "6 g3", "2 g3", "0 g3",
                                                           "1 g4", "6 g3", "2 g3"}));
        }
        if (row == 4) {
            paid += 5; // the fifth value pair in a row, once
            // The fifth pair runs effect 9 where row 0 ran effect 1, only for its first stone.
            EXPECT_EQ(Effects(), (std::vector<std::string>{"0 g3", "9 g4", "6 g3", "2 g3", "0 g3",
                                                           "1 g4", "6 g3", "2 g3"}));
        }
        if (row == 5) {
            // The plain pair runs two effects per stone, where value pairs run four.
            EXPECT_EQ(Effects(), (std::vector<std::string>{"0 g3", "1 g4", "0 g3", "1 g4"}));
        }
        EXPECT_EQ(gProfile.Resources.Wood, paid);
    }
    EXPECT_EQ(world->MatchingBonusCount, 1) << "the plain pair started the count again";
    EXPECT_EQ(world->List(world->stones).live, 0);
    OMiniGameBG* bar = FindBG(*world, world->indicators, OSawMillWorld::OBJECT_WOOD_BAR);
    // With paid at 38 the bar is cut to 102: the matching bonus counts on the bar and the
    // cleared-board bonus does not.
    EXPECT_EQ(bar->CutTop, 120 - (paid - 20)) << "one pixel per wood counted; not the time bonus";
}

// A bar of 120 wood fills on the last unit: SetCompletePending is set, sound 10 and the super
// bonus text start, and the bar empties. The 100 of SetComplete follows later, paid differently in
// each way. RUNS pays on step 29, when the effect passes 55 percent. NO_EFFECT pays on the next
// step, since Init with an unknown game leaves no effect. PAUSED pays on the first unpaused step.
// FILLED_AGAIN shows that a second fill pays the pending 100 at once: 120 + 100 + 120 is 340, and
// the second 100 brings it to 440.
TEST_F(SawMillTest, AFullWoodBarPaysSetCompleteOnceItsEffectHasRun55Percent) {
    gMiniGameIni.Sawmill.SetComplete = 100;
    enum Way { RUNS, NO_EFFECT, PAUSED_PAST_ITS_END, FILLED_AGAIN };
    for (Way way : {RUNS, NO_EFFECT, PAUSED_PAST_ITS_END, FILLED_AGAIN}) {
        SCOPED_TRACE(way);
        world.reset(); // its end gives back the pictures the next one loads
        world = harness.MakeWorld<OSawMillWorld>(board);
        gProfile.Resources.Wood = 0;
        if (way == NO_EFFECT)
            world->effects.Init("no_such_game");
        Played();
        world->AddResource(119, true);
        EXPECT_FALSE(world->SetCompletePending);
        world->AddResource(1, true);
        EXPECT_TRUE(world->SetCompletePending);
        EXPECT_EQ(gProfile.Resources.Wood, 120);
        EXPECT_EQ(Played(), std::vector<int>{10});
        EXPECT_TRUE(world->SuperBonusText->Active);
        OMiniGameBG* bar = FindBG(*world, world->indicators, OSawMillWorld::OBJECT_WOOD_BAR);
        EXPECT_EQ(bar->CutTop, 120) << "empty again";
        switch (way) {
        case RUNS:
            Refresh(28); // the curve at 0.54
            EXPECT_EQ(gProfile.Resources.Wood, 120);
            Refresh(1);
            break;
        case NO_EFFECT:
            Refresh(1);
            break;
        case PAUSED_PAST_ITS_END:
            world->SetPause(true);
            Refresh(100);
            EXPECT_EQ(gProfile.Resources.Wood, 120) << "nothing is paid while paused";
            world->SetPause(false);
            Refresh(1);
            break;
        case FILLED_AGAIN:
            world->AddResource(120, true);
            EXPECT_EQ(gProfile.Resources.Wood, 340) << "the first fill pays before the second";
            Refresh(30);
            EXPECT_EQ(gProfile.Resources.Wood, 440);
            // Skips the shared checks, which assume a single fill.
            continue;
        }
        EXPECT_EQ(gProfile.Resources.Wood, 220);
        EXPECT_FALSE(world->SetCompletePending);
        Refresh(100);
        EXPECT_EQ(gProfile.Resources.Wood, 220) << "once";
        // The bar stays empty because the SetComplete payment is not counted on it.
        EXPECT_EQ(bar->CutTop, 120) << "the bonus is not counted";
    }
    // Wood stops at 9999: 9990 + 50 ends at 9999, not 10040.
    gProfile.Resources.Wood = 9990;
    world->AddResource(50, false);
    EXPECT_EQ(gProfile.Resources.Wood, 9999);
}

TEST_F(SawMillTest, ShufflePermutesTheTypesBySwapsWithTheFirstEntry) {
    SetLayer(board, 0, {"1.2.3..."});
    Show();
    // Lists the three stones of layer 0 in cell order into SawMillStones, which is the input that
    // Shuffle permutes.
    const int n = [&] {
        int count = 0;
        for (int cell = 0; cell < SAWMILL_CELLS; cell++)
            if (board.Layers[0].Cells[cell] != STONE_NONE)
                board.SawMillStones[count++] = {0, cell};
        return count;
    }();
    ASSERT_EQ(n, 3);
    KRandom::script({2, 4}); // j = 2, then 4 mod 3 = 1
    world->Shuffle(n);
    EXPECT_EQ(KRandom::scriptLeft(), 0);
    // 1 2 3, swap(0, 2): 3 2 1, swap(0, 1): 2 3 1.
    EXPECT_EQ(board.Layers[0].Cells[0], 2);
    EXPECT_EQ(board.Layers[0].Cells[2], 3);
    EXPECT_EQ(board.Layers[0].Cells[4], 1);
    Refresh(1);
    // After one step following the shuffle, no stone is left in the stones list.
    EXPECT_EQ(world->List(world->stones).live, 0);
    KRandom::script({7});
    world->Shuffle(1);
    world->Shuffle(0);
    EXPECT_EQ(KRandom::scriptLeft(), 1) << "fewer than two entries draw nothing";
    // Clears the unused 7 so no scripted draw remains for later tests.
    KRandom::script({});
}

TEST_F(SawMillTest, AFallingStoneFadesFromY450AndLeavesWithoutEffectOrPay) {
    SetLayer(board, 0, {"1......1"});
    Show();
    Refresh(50);
    Played();
    Effects();
    // Scripts the eight draws that AllFalling takes for the two stones.
    KRandom::script({0, 0, 1, 0, 0, 0, 0, 0});
    world->AllFalling();
    // Falling records sound 9 once for the whole board.
    EXPECT_EQ(Played(), std::vector<int>{9});
    const OMiniGameStoneBG* stone = Stone(0, 7);
    EXPECT_EQ(stone->SpeedY, 2);
    EXPECT_EQ(stone->SpeedX, 1) << "an odd draw keeps the sideways speed positive";
    EXPECT_FLOAT_EQ(stone->Gravity, 0.01f);
    EXPECT_EQ(Stone(0, 0)->SpeedX, -1);
    int step = 0;
    // The 500-step guard fails the test instead of looping on forever if a stone never reaches y
    // 450.
    while (stone->position.y < 450) {
        ASSERT_EQ(stone->BlendSpeed, 0.02f) << "the fade-in's, until y 450";
        Refresh(1);
        ASSERT_LT(++step, 500);
    }
    EXPECT_EQ(stone->BlendSpeed, -0.02f) << "in the step that reached 450";
    // Fading at 0.02 a step takes 50 steps, so after 60 steps both stones are gone from the list.
    Refresh(60);
    EXPECT_EQ(world->List(world->stones).live, 0);
    EXPECT_FALSE(world->ExistStone());
    EXPECT_EQ(gProfile.Resources.Wood, 0);
    EXPECT_TRUE(Effects().empty());
    EXPECT_TRUE(Played().empty());
}

// The bar's picture is given zero height and the bar is drawn uncut. With that, 12 wood neither
// completes the set nor plays a sound, even though a bar of 120 would count as far from full. The
// picture's bottom is put back once the step has run.
TEST_F(SawMillTest, AWoodBarWithoutHeightNeverCompletes) {
    gMiniGameIni.Sawmill.SetComplete = 100;
    OMiniGameBG* bar = FindBG(*world, world->indicators, OSawMillWorld::OBJECT_WOOD_BAR);
    ASSERT_NE(bar, nullptr);
    OSprite& picture = bar->proto->picture;
    const float bottom = picture.rect.y2;
    picture.rect.y2 = picture.rect.y1;
    bar->CutTop = 0;
    Played();
    for (int pair = 0; pair < 3; pair++)
        world->AddResource(4, true);
    Refresh(1);
    picture.rect.y2 = bottom;
    EXPECT_FALSE(world->SetCompletePending);
    EXPECT_EQ(gProfile.Resources.Wood, 12) << "only what was matched";
    EXPECT_TRUE(Played().empty());
}
