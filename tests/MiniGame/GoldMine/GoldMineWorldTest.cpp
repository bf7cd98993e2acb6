// The gold mine's world on fixture boards: the scenery, stones into cells, sliding, snapping and
// the roll back, the drag preview, groups and their pay, falling and refilling, the hint arrows,
// the belt, the furnace bar and its bonus.

#include "GoldMineFixture.h"
#include "GoldMineScenery.h"
#include "OMiniGameRewardTxt.h"

namespace {
// Short names for the fixture's boards; the row letters below match the board GOLDMINE_NO_MOVE
// lays.
const char* const NO_MOVE = GOLDMINE_NO_MOVE;
const char* const NO_MOVE_LETTERS = "abcABC\nABCDab\nDabcAB\ncABCDa\nCDabcA\nbcABCD\n";
const char* const COLUMN_MOVE = GOLDMINE_COLUMN_MOVE;
// The hint's first move is row 0 to the left, which brings the 'a' of row 1 under the pair.
const char* const ROW_MOVE = "aaBCDE"
                             "BCDEab"
                             "CDEBcD"
                             "DEBCcE"
                             "EBCDbB"
                             "BCDEDC";
} // namespace

TEST_F(GoldMineTest, TheSceneryStandsWithItsRoles) {
    int made = 0;
    // Every piece of GoldMineScenery must land in one of these four lists, and the counts of all
    // four together must equal the scenery count.
    for (int list : {world->backgrounds, world->indicators, world->units, world->animBackgrounds})
        made += int(All<OEntity>(list).size());
    EXPECT_EQ(made, GOLDMINE_SCENERY_COUNT);
    OMiniGameBG* bar = Bar();
    ASSERT_NE(bar, nullptr);
    // With the bar's 120-pixel picture cut by 120, none of the bar shows.
    EXPECT_EQ(bar->CutTop, 120) << "the furnace starts empty";
    for (int type = HINT_ARROW_LEFT; type <= HINT_ARROW_UP; ++type) {
        ASSERT_NE(Arrow(type), nullptr) << type;
        EXPECT_TRUE(Arrow(type)->IsFrozen()) << type;
    }
    ASSERT_NE(world->filledBonus, nullptr);
    ASSERT_NE(world->noMoves, nullptr);
}

TEST_F(GoldMineTest, PlacedStonesFillTheirCellsAndAStoneAboveTheBoardHasNone) {
    Lay(NO_MOVE);
    EXPECT_EQ(Letters(), NO_MOVE_LETTERS);
    // Row 2, column 3 is cell 2 * 6 + 3 = 15.
    EXPECT_EQ(StoneAt(2, 3)->BoardIndex, 15);
    // An x of 194 lies on column 0, but a y of -60 is above the board's top at 78, so the stone is
    // made and falls in no cell.
    EXPECT_EQ(world->InitPlayFieldElement({194, -60}, GM_StoneName[0]) >= 0, true);
    RefreshBoard();
    EXPECT_EQ(Letters(), NO_MOVE_LETTERS) << "a stone above the board is in no cell";
    EXPECT_EQ(world->InitPlayFieldElement({194, 78}, "no_such_stone.ent"), -1);
}

TEST_F(GoldMineTest, ARowDragged25PixelsLeftSnapsOneCellLeftAndRollsBackExactly) {
    Lay(NO_MOVE);
    OMiniGameGoldStone* first = StoneAt(0, 0);
    // A column of -1 marks a row drag, which the roll back then follows.
    world->SetResetElement(0, -1);
    EXPECT_EQ(first->WrapLine, 0);
    world->SetRowSpeed(0, -25);
    Refresh(1);
    world->SetRowSpeed(0, 0);
    RefreshBoard();
    world->MoveGoValidRowPos(0, -1, true);
    // Column 0 dragged one cell left wraps round to column 5: 194 + 5 * 69 = 539.
    EXPECT_FLOAT_EQ(first->position.x, 194 + 5 * 69) << "column 0 lands in column 5";
    EXPECT_EQ(first->WrapCount, -1);
    RefreshBoard();
    EXPECT_EQ(Letters().substr(0, 6), "bcABCa");

    ASSERT_TRUE(world->InitReset());
    EXPECT_FLOAT_EQ(first->SpeedX, 18) << "back to the right";
    int steps = 0;
    do { // as the logic does: a refresh, then a roll-back step
        Refresh(1);
        ASSERT_LT(++steps, 100);
    } while (world->RollBack());
    // The stones move 18 pixels a step for 69 pixels: three steps reach 54, and the fourth ends
    // the roll back on the exact place.
    EXPECT_EQ(steps, 4) << "69 px at 18 a step";
    world->ClearReset();
    RefreshBoard();
    EXPECT_EQ(Letters().substr(0, 6), "abcABC");
    EXPECT_FLOAT_EQ(first->position.x, 194);
    EXPECT_EQ(first->WrapCount, 0);
}

TEST_F(GoldMineTest, ARollBackReturnsTheWholeWayAgainstTheWrapsAndEndsWithinAStepForASmallMove) {
    struct Case {
        const char* what;
        float speed;
        int steps;
        int maxBack;
    };
    const Case cases[] = {
        {"15 px: snaps back, ends at once", 15, 1, 1},
        {"8 cells right: wrapped once, left in column 2", 46, 12, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ownWorld.reset();
        ownWorld = harness.MakeWorld<OGoldMineWorld>();
        world = ownWorld.get();
        Lay(NO_MOVE);
        std::vector<float> before;
        for (int column = 0; column < GOLDMINE_LINES; ++column)
            before.push_back(StoneAt(2, column)->position.x);
        OMiniGameGoldStone* reference = StoneAt(2, 0);
        world->SetResetElement(2, -1);
        world->SetRowSpeed(2, c.speed);
        Refresh(c.steps);
        world->SetRowSpeed(2, 0);
        RefreshBoard();
        world->MoveGoValidRowPos(2, +1, true);
        RefreshBoard();
        // No group forms, so the line stays full and the roll back has every stone to return.
        EXPECT_EQ(world->Match(), 0);
        world->InitReset();
        int steps = 0;
        do {
            Refresh(1);
            ASSERT_LE(++steps, c.maxBack);
        } while (world->RollBack());
        world->ClearReset();
        EXPECT_EQ(reference->WrapCount, 0);
        std::vector<float> after;
        RefreshBoard();
        for (int column = 0; column < GOLDMINE_LINES; ++column)
            after.push_back(StoneAt(2, column)->position.x);
        EXPECT_EQ(after, before);
    }
}

TEST_F(GoldMineTest, AColumnDraggedUpWrapsAndItsComingGroupAnimatesBeforeTheDrop) {
    Lay(COLUMN_MOVE);
    world->SetResetElement(-1, 1);
    world->SetColumnSpeed(1, -46);
    // 3 steps at -46 pixels is 138 pixels, two cells of 69 up.
    Refresh(3); // two cells up: row 0 wraps round to row 4
    world->SetColumnSpeed(1, 0);
    RefreshBoard();
    world->MoveGoValidColumnPos(1, -1, false);
    // Column 1 read top down was b, B, a, A, D, c; two cells up it reads a, A, D, c, b, B.
    EXPECT_EQ(Letters(), "aacABC\naACDab\nDDbcAB\nccBCDa\nCbabcA\nbBABCD\n");
    world->MatchMove();
    std::vector<int> animated;
    for (int cell = 0; cell < GOLDMINE_CELLS; ++cell)
        if (world->Stone(world->board.Cells[cell].stone)->PlayingAnimation())
            animated.push_back(cell);
    // Cells 0, 1 and 6 are rows 0 and 1 of column 0 and row 0 of column 1, the three 'a' the drop
    // joins.
    EXPECT_EQ(animated, (std::vector<int>{0, 1, 6})) << "the three 'a' that the drop joins";

    world->MoveGoValidColumnPos(1, -1, true);
    RefreshBoard();
    EXPECT_EQ(world->Match(), 3);
    EXPECT_EQ(gProfile.Resources.Gold, 15);
}

TEST_F(GoldMineTest, MatchPaysTheFirstThreeStonesOnceAndEveryLaterStoneTwice) {
    // The four 'a' at the top left, the three 'c' in column 4 and the three 'A' in row 5 form
    // three groups.
    Lay("aaBCDE"
        "aaDEBC"
        "BCDEcD"
        "CDEBcB"
        "DEBCcE"
        "AAABCD");
    events.clear();
    const int removed = world->Match();
    EXPECT_EQ(removed, 4 + 3 + 3);
    // 5 + 5 + 5 + 10, then the 20s as the fifth to seventh stones: 40 each; the worthless pay 0.
    EXPECT_EQ(gProfile.Resources.Gold, 25 + 120);
    // Only the two gold groups send the event; the group of worthless stones does not.
    EXPECT_EQ(events, (std::vector<std::string>{"event OnGoldMatch", "event OnGoldMatch"}));
    std::vector<int> sounds = SoundsPlayed();
    ASSERT_EQ(sounds.size(), 3u) << "one sound a group";
    EXPECT_EQ(sounds[0], OGoldMineWorld::SOUND_GOLD);
    EXPECT_EQ(sounds[1], OGoldMineWorld::SOUND_GOLD);
    EXPECT_GE(sounds[2], 2);
    EXPECT_LE(sounds[2], 5);
    EXPECT_EQ(Letters(), "..BCDE\n..DEBC\nBCDE.D\nCDEB.B\nDEBC.E\n...BCD\n");
}

TEST_F(GoldMineTest, ARemovedStoneFliesToItsEndOfTheBeltAndTheStonesAboveFallOneCell) {
    Lay(NO_MOVE);
    std::vector<OMiniGameGoldStone*> column;
    for (int row = 0; row < GOLDMINE_LINES; ++row)
        column.push_back(StoneAt(row, 1));
    EffectsStarted();
    // Cell 31 is row 5, column 1, the 'c' of "bcABCD".
    world->StartFall(31); // the bottom stone of column 1, a gold stone
    EXPECT_FALSE(column[5]->Clipped);
    EXPECT_EQ(column[5]->BoardIndex, -1);
    EXPECT_TRUE(column[5]->Moving);
    EXPECT_EQ(EffectsStarted().size(), 1u) << "effect 2 where it was";
    world->board.Cells[31] = sGoldMineCell{};
    EXPECT_EQ(world->Falling(), 6) << "every cell of the column is a gap in turn";
    for (int row = 0; row < 5; ++row) {
        // Each stone above the gap aims one row lower: row r targets 78 + 69 * (r + 1).
        EXPECT_EQ(column[row]->FallTargetY, 78 + 69 * (row + 1)) << row;
        EXPECT_EQ(column[row]->SpeedY, 6) << row;
    }
    // The new stone starts one cell above the top, at 78 - 69 = 9.
    EXPECT_EQ(world->HowManyFalling(), 6) << "five stones and a new one at y 9";
}

TEST_F(GoldMineTest, TwoGapsInAColumnSpawnAt9AndMinus60) {
    Lay(NO_MOVE);
    for (int cell : {0, 6}) {
        world->StartFall(cell);
        world->board.Cells[cell] = sGoldMineCell{};
    }
    EXPECT_EQ(world->Falling(), 2);
    std::vector<float> spawned;
    for (OMiniGameGoldStone* stone : All<OMiniGameGoldStone>(world->stones))
        if (stone->FallTargetY != -1 && stone->BoardIndex == -1)
            spawned.push_back(stone->position.y);
    // A second gap in the same column stacks the next new stone one more cell up: 9 - 69 = -60.
    EXPECT_EQ(spawned, (std::vector<float>{9, -60}));
    for (int step = 0; step < 200 && world->HowManyFalling() > 0; ++step)
        Refresh(1);
    EXPECT_EQ(world->HowManyFalling(), 0);
    RefreshBoard();
    for (int row = 0; row < GOLDMINE_LINES; ++row)
        EXPECT_NE(StoneAt(row, 0), nullptr) << row;
}

TEST_F(GoldMineTest, TheHintShowsTheArrowOfTheFirstMoveAtItsLineAndNoneWithoutAMove) {
    struct Case {
        const char* what;
        const char* board;
        int type; // 0: no move
        float x, y;
    };
    const Case cases[] = {
        {"a pair in row 0, its third in row 1: row 0 to the left", ROW_MOVE, HINT_ARROW_LEFT, 367,
         78},
        {"a pair in column 0, its third lower in column 1: column 1 up", COLUMN_MOVE, HINT_ARROW_UP,
         263, 251},
        {"no move", NO_MOVE, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lay(c.board);
        world->ClearHintArrow();
        // Hint(false) only searches, so its answer must match the case while no arrow is shown
        // yet.
        EXPECT_EQ(world->Hint(false), c.type != 0);
        EXPECT_EQ(ArrowShown(), 0) << "a search without show shows nothing";
        EXPECT_EQ(world->Hint(true), c.type != 0);
        ASSERT_EQ(ArrowShown(), c.type);
        if (c.type == 0)
            continue;
        EXPECT_FLOAT_EQ(Arrow(c.type)->position.x, c.x);
        EXPECT_FLOAT_EQ(Arrow(c.type)->position.y, c.y);
        world->ClearHintArrow();
        EXPECT_EQ(ArrowShown(), 0);
    }
}

TEST_F(GoldMineTest, GoldIsCappedAndTheFurnaceBarStaysFullUntilTheNextGoldStone) {
    gProfile.Resources.Gold = 9990;
    // 9990 + 20 is capped at 9999, but the furnace still counts the full 20.
    world->AddResource(20, false);
    EXPECT_EQ(gProfile.Resources.Gold, 9999);
    EXPECT_EQ(world->FurnaceFill, 20);
    OMiniGameBG* bar = Bar();
    world->AddResource(0, true);
    // 20 of 60 on the 120-pixel bar shows 40 pixels, so 80 stay cut.
    EXPECT_FLOAT_EQ(bar->CutTop, 120 - 40) << "20 of 60";
    // 20 + 41 = 61 reaches the capacity of 60, so the fill goes back to 0 and a bonus is pending.
    world->AddResource(41, false);
    world->AddResource(0, true);
    EXPECT_EQ(world->FurnaceFill, 0);
    EXPECT_TRUE(world->BonusPending);
    EXPECT_FLOAT_EQ(bar->CutTop, 0) << "full";
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{OGoldMineWorld::SOUND_FURNACE_FULL});
    EXPECT_TRUE(world->filledBonus->Active);
    world->AddResource(0, true);
    EXPECT_FLOAT_EQ(bar->CutTop, 120) << "emptied by the next stone";
}

TEST_F(GoldMineTest, TheFurnaceBonusIsPaidOnceAt65PercentOrWhenItsCurveIsGone) {
    gMiniGameIni.Goldmine.FurnaceBonus = 50;
    enum Way { RUNS, DELETED_DURING_PAUSE, NO_EFFECT };
    // RUNS pays when the curve reaches BONUS_AT. DELETED_DURING_PAUSE lets the curve end while
    // paused and pays after the pause. NO_EFFECT has no curve, so it pays on the next refresh.
    for (Way way : {RUNS, DELETED_DURING_PAUSE, NO_EFFECT}) {
        SCOPED_TRACE(way);
        ownWorld.reset();
        ownWorld = harness.MakeWorld<OGoldMineWorld>();
        world = ownWorld.get();
        if (way == NO_EFFECT)
            world->effects.Init("no_such_game");
        gProfile.Resources.Gold = 0;
        world->AddResource(61, false);
        world->AddResource(0, true);
        ASSERT_TRUE(world->BonusPending);
        switch (way) {
        case RUNS:
            while (world->effects.GetPosition(world->BonusEffect) < OGoldMineWorld::BONUS_AT) {
                EXPECT_EQ(gProfile.Resources.Gold, 61);
                Refresh(1);
            }
            Refresh(1);
            break;
        case DELETED_DURING_PAUSE:
            world->SetPause(true);
            Refresh(200); // the curve runs out meanwhile
            EXPECT_EQ(gProfile.Resources.Gold, 61) << "nothing is paid while paused";
            world->SetPause(false);
            Refresh(1);
            break;
        case NO_EFFECT:
            Refresh(1);
            break;
        }
        // The furnace's fill of 61 plus the bonus of 50 makes 111.
        EXPECT_EQ(gProfile.Resources.Gold, 111);
        EXPECT_FALSE(world->BonusPending);
        EXPECT_EQ(world->FurnaceFill, 50) << "the bonus counts into the furnace";
        // A hundred more refreshes must not pay the bonus again.
        Refresh(100);
        EXPECT_EQ(gProfile.Resources.Gold, 111) << "once";
    }
}

TEST_F(GoldMineTest, ABarWithoutCapacityNeitherFillsNorPays) {
    OMiniGameBG* bar = Bar();
    ASSERT_NE(bar, nullptr);
    const int capacity = bar->proto->Capacity;
    // The prototype is changed in place, so the bar keeps its picture while only the capacity is
    // zero.
    bar->proto->Capacity = 0;
    world->AddResource(500, false);
    world->AddResource(0, true);
    EXPECT_FALSE(world->BonusPending);
    EXPECT_FLOAT_EQ(bar->CutTop, 120);
    bar->proto->Capacity = capacity;
}

TEST_F(GoldMineTest, StonesRideTheBeltToTheirEndAndAGoldStoneFillsTheFurnace) {
    Lay(NO_MOVE);
    // 30 of 60 fills half of the furnace.
    world->AddResource(30, false); // half of the furnace
    OMiniGameGoldStone* gold = StoneAt(0, 0);
    // StartFall uses one draw for the stone's curve to the belt.
    KRandom::script({0});
    world->StartFall(0);
    int steps = 0;
    while (gold->Spline.t < 1) {
        Refresh(1);
        ASSERT_LT(++steps, 2000);
    }
    world->CheckStopFall();
    EXPECT_EQ(gold->ExtraSpeedX, 1);
    // The checks run after each refresh in the same order, until the gold stone leaves and the
    // stone count drops to 35.
    for (steps = 0; steps < 3000 && All<OMiniGameGoldStone>(world->stones).size() == 36; ++steps) {
        Refresh(1);
        world->CheckStopFall();
        world->CheckEndLine();
        world->CheckOutStone();
    }
    EXPECT_EQ(All<OMiniGameGoldStone>(world->stones).size(), 35u) << "it left the screen";
    // Half of 60 on the 120-pixel bar leaves 60 pixels cut.
    EXPECT_FLOAT_EQ(Bar()->CutTop, 60) << "half full";
    EXPECT_EQ(world->RightExits, 1);
}
