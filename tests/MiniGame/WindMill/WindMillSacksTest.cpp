/*
 * Tests the sack lift of OWindMillWorld through the WindMillTest fixture. It covers how sacks
 * start and rise, how the top sack's grain count is split over the five slots, and how a lower
 * sack queues beneath it. It also covers the checks for room and for the top sack, the lift
 * stage's scrolling, the flour and bonus a full sack pays when it leaves, and how MillStoneInc
 * drives the big stone's spin. Time moves forward through GameRefresh and random numbers come from
 * KRandom::script. Sounds, effects and events are read back from the fixture to check what each
 * action set off.
 */
#include "WindMillFixture.h"

#include "OMiniGameIni.h"
#include "OMiniGameRewardTxt.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

// The sample sack: 70 x 90 pixels, from (660, 470) up to y 150.
constexpr float SACK_HEIGHT = 90;
// The height at which a rising sack counts as arrived; it matches the sack prototype's EndPosY.
constexpr float TOP_Y = 150;

// Each slot's count, -1 for a hidden one.
std::vector<int> SlotCounts(const std::vector<OMiniGameMillStone*>& slots) {
    std::vector<int> counts;
    for (OMiniGameMillStone* slot : slots)
        counts.push_back(slot->frozen ? -1 : slot->CornsCounter);
    return counts;
}

} // namespace

class WindMillSacks : public WindMillTest {
protected:
    // The five kind slots in kind order; Millstone(0) is the big stone and is left out.
    std::vector<OMiniGameMillStone*> Slots() {
        std::vector<OMiniGameMillStone*> slots;
        for (int kind = 1; kind <= 5; kind++)
            slots.push_back(Millstone(kind));
        return slots;
    }
    // Fills the top sack and sends it off; the flour it paid.
    int FillAndSend() {
        const int before = Flour();
        OMiniGameBagBG* top = Sacks().back();
        // A Number of 0 marks the sack as full, which is what lets BagOut pay.
        top->Number = 0;
        EXPECT_TRUE(world->BagOut());
        EXPECT_FALSE(world->BagOut()) << "a leaving sack pays once";
        // Deleting the sack and refreshing once clears the lift, so the next StartBag in the same
        // test has room.
        top->Delete();
        world->GameRefresh();
        return Flour() - before;
    }
};

// Scripted draws 0, 1 and 2 give sacks of 10, 11 and 12, and a draw of 5 still gives 12. A start
// height of -1 or 0 puts the sack at its default place (660, 480); any other height is used as the
// y.
TEST_F(WindMillSacks, ANewSackAsksFor10To12GrainsAndStartsAtItsPlaceOrAtAHeight) {
    KRandom::script({0, 1, 2, 5});
    ASSERT_TRUE(world->StartBag(3, -1));
    ASSERT_TRUE(world->StartBag(3, 265.19788f));
    ASSERT_TRUE(world->StartBag(3, 0));
    ASSERT_TRUE(world->StartBag(3, 300));
    const auto sacks = Sacks();
    ASSERT_EQ(sacks.size(), 4u);
    const std::vector<int> numbers{sacks[0]->Number, sacks[1]->Number, sacks[2]->Number,
                                   sacks[3]->Number};
    EXPECT_EQ(numbers, (std::vector<int>{10, 11, 12, 12}));
    EXPECT_EQ(sacks[0]->position.x, 660);
    EXPECT_EQ(sacks[0]->position.y, 480);
    EXPECT_EQ(sacks[1]->position.x, 660);
    EXPECT_EQ(sacks[1]->position.y, 265.19788f);
    EXPECT_EQ(sacks[2]->position.y, 480) << "a height of 0 is no height";
    for (OMiniGameBagBG* sack : sacks) {
        EXPECT_EQ(sack->TravelState, OWindMillWorld::SACK_RISING);
        EXPECT_EQ(sack->SpeedX, 0);
        EXPECT_EQ(sack->SpeedY, -1);
    }
}

// Sacks of 11 and 12 are started one above the other. The upper one reaches the top and splits 11
// as 2, 2, 2, 2, 3; the slots stay hidden for as long as it is rising.
TEST_F(WindMillSacks, TheTopSackHandsItsNumberOnceAndTheOneBelowWaitsWithoutOverlapping) {
    KRandom::script({1, 2});
    world->StartBag(3, 265.19788f);
    world->StartBag(3, 371.99896f);
    OMiniGameBagBG* upper = Sacks()[0];
    OMiniGameBagBG* lower = Sacks()[1];
    // The sack has no pivot: its position is its top edge.
    auto gap = [&] { return lower->position.y - (upper->position.y + SACK_HEIGHT); };
    float worstOverlap = 0;
    for (int step = 0; step < 200; step++) {
        world->GameRefresh();
        worstOverlap = std::min(worstOverlap, gap());
        if (upper->TravelState == OWindMillWorld::SACK_RISING) {
            EXPECT_EQ(SlotCounts(Slots()), (std::vector<int>{-1, -1, -1, -1, -1}));
        }
    }
    EXPECT_LE(upper->position.y, TOP_Y);
    EXPECT_TRUE(world->IsAvailableBag());
    EXPECT_EQ(upper->TravelState, OWindMillWorld::SACK_AT_TOP);
    EXPECT_EQ(upper->SpeedY, 0);
    EXPECT_EQ(SlotCounts(Slots()), (std::vector<int>{2, 2, 2, 2, 3})) << "a sack of 11";
    for (OMiniGameMillStone* slot : Slots())
        EXPECT_EQ(slot->Angle, float(slot->proto->InitAngle)) << "the stone stands still";
    // The lower one waits under it, less than one step's rise into it, its number kept.
    EXPECT_EQ(lower->SpeedY, 0);
    EXPECT_GT(worstOverlap, -1.0f);
    EXPECT_EQ(lower->TravelState, OWindMillWorld::SACK_RISING);

    // Handed once: a count the player changed stays.
    Slots()[0]->CornsCounter = 1;
    world->GameRefresh();
    EXPECT_EQ(Slots()[0]->CornsCounter, 1);

    // The upper sack leaves; the lower one rises only once it is gone and then hands out 12.
    upper->Number = 0;
    ASSERT_TRUE(world->BagOut());
    int steps = 0;
    while (Sacks().size() == 2 && steps < 200) {
        EXPECT_EQ(lower->SpeedY, 0) << "blocked while the leaving sack is there";
        world->GameRefresh();
        steps++;
    }
    EXPECT_EQ(steps, 72) << "it leaves at 2 pixels a step and goes beyond x 800";
    for (int step = 0; step < 120 && lower->TravelState == OWindMillWorld::SACK_RISING; step++)
        world->GameRefresh();
    EXPECT_EQ(lower->TravelState, OWindMillWorld::SACK_AT_TOP);
    EXPECT_LE(lower->position.y, TOP_Y);
    // The lower sack of 12 splits as 2, 2, 2, 2, 4.
    EXPECT_EQ(SlotCounts(Slots()), (std::vector<int>{2, 2, 2, 2, 4}));
}

// PossibleBag needs every unfrozen sack's bottom edge (y + 90) at 480 or above. At y 390 the
// bottom is exactly 480, which passes; at 390.5 it is 480.5, which fails.
TEST_F(WindMillSacks, ANewSackNeedsEveryBottomEdgeAtY480OrAbove) {
    EXPECT_TRUE(world->PossibleBag()) << "an empty lift";
    world->StartBag(3, 390);
    EXPECT_TRUE(world->PossibleBag()) << "bottom edge at 480";
    Sacks()[0]->position.y = 390.5f;
    EXPECT_FALSE(world->PossibleBag());
    Sacks()[0]->Freeze(true);
    EXPECT_TRUE(world->PossibleBag()) << "a frozen sack does not count";
    world->StartBag(3, -1);
    EXPECT_FALSE(world->PossibleBag()) << "a sack at its start stands past the foot";
}

// The top sack is the unfrozen one with the smallest y, so with 100 frozen the sack at 152 is on
// top. IsAvailableBag allows it to be up to 2 pixels below TOP_Y, so 152 passes and 152.5 fails.
TEST_F(WindMillSacks, TheTopSackIsTheHighestUnfrozenOneAndArrivesWithin2Pixels) {
    EXPECT_EQ(world->GetTopBagIdx(), -1);
    EXPECT_FALSE(world->IsAvailableBag());
    EXPECT_FALSE(world->BagIsFull());
    world->BagAmountDec(); // no sack: nothing
    EXPECT_FALSE(world->BagOut());

    world->StartBag(3, 300);
    world->StartBag(3, 152);
    world->StartBag(3, 100);
    auto sacks = Sacks();
    sacks[2]->Freeze(true);
    EXPECT_EQ(world->GetTopBagIdx(), sacks[1]->id);
    EXPECT_TRUE(world->IsAvailableBag());
    sacks[1]->position.y = 152.5f;
    EXPECT_FALSE(world->IsAvailableBag());

    sacks[1]->Number = 1;
    // BagAmountDec changes only the top sack: 1 becomes 0, a second call leaves it at 0, and
    // sacks[0] keeps its count.
    world->BagAmountDec();
    EXPECT_TRUE(world->BagIsFull());
    world->BagAmountDec();
    EXPECT_EQ(sacks[1]->Number, 0) << "never below 0";
    EXPECT_NE(sacks[0]->Number, 0);
}

// StopVerticalTransport turns the lift stage off only when there is a sack and none of them moves.
// StartVerticalTransport does nothing while paused, and the next refresh with a rising sack turns
// the stage back on.
TEST_F(WindMillSacks, TheLiftStageScrollsWhileASackRisesAndStopsWhenAllStandStill) {
    auto* lift = All<OMiniGameAnimBG>(world->stages, [](auto* stage) {
                     return stage->Tag2 == OWindMillWorld::STAGE_LIFT;
                 }).front();
    world->StopVerticalTransport();
    EXPECT_EQ(lift->MoveEnabled, 1) << "no sack: nothing changes";
    world->StartBag(3, 300);
    world->StopVerticalTransport();
    EXPECT_EQ(lift->MoveEnabled, 1) << "a sack rises";
    Sacks()[0]->SpeedY = 0;
    world->StopVerticalTransport();
    EXPECT_EQ(lift->MoveEnabled, 0);
    world->SetPause(true);
    world->StartVerticalTransport();
    EXPECT_EQ(lift->MoveEnabled, 0) << "not while paused";
    world->SetPause(false);
    world->GameRefresh(); // the rising sack starts it
    EXPECT_EQ(lift->MoveEnabled, 1);
}

// The first full sack pays BagFull plus BagFullBonus, plays sounds 4, 5 and 7, starts three
// effects and shows the reward text. A grain dropped into the recycler loses the bonus for the
// next sack, which pays BagFull only. The bonus comes back for the sack after that, and every sack
// fires OnSackCompleted.
TEST_F(WindMillSacks, TheBonusIsPaidUnlessAGrainWentIntoTheRecyclerSinceTheLastFullSack) {
    const int full = gMiniGameIni.Windmill.BagFull, bonus = gMiniGameIni.Windmill.BagFullBonus;
    ASSERT_GT(bonus, 0);
    world->StartBag(3, TOP_Y);
    // Called here only to throw away what was recorded so far, so the later comparisons see just
    // what FillAndSend caused.
    SoundsPlayed();
    EffectsStarted();
    EXPECT_EQ(FillAndSend(), full + bonus);
    EXPECT_EQ(SoundsPlayed(), (std::vector<int>{4, 5, 7}));
    EXPECT_EQ(EffectsStarted(),
              (std::vector<std::string>{"Start 0 @695,150 g3", "Start 0 @458,230 g3",
                                        "Start 0 @458,260 g3"}));
    EXPECT_TRUE(world->rewardText->Active);

    world->StartBag(3, TOP_Y);
    OMiniGameBG* grain = Grain(WM_PRODUCTION_RICE);
    // Placing the grain on the recycler's own position puts it well inside the recycler's take-in
    // distance.
    grain->position = Recycler()->position;
    ASSERT_TRUE(world->DraggedMouseOver(grain, true));
    SoundsPlayed();
    EffectsStarted();
    EXPECT_EQ(FillAndSend(), full);
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{4});
    EXPECT_EQ(EffectsStarted(), std::vector<std::string>{"Start 0 @695,150 g3"});

    world->StartBag(3, TOP_Y);
    EXPECT_EQ(FillAndSend(), full + bonus);
    EXPECT_EQ(events, (std::vector<std::string>{"event OnSackCompleted", "event OnSackCompleted",
                                                "event OnSackCompleted"}));
}

// Without the "mg_windmrw_master" message, the rebuilt world has no reward text, but the payment
// is the same.
TEST_F(WindMillSacks, WithoutItsTextTheBonusIsStillPaid) {
    gProfile.Messages.erase("mg_windmrw_master");
    ownWorld = harness.MakeWorld<OWindMillWorld>();
    world = ownWorld.get();
    EXPECT_EQ(world->rewardText, nullptr);
    world->StartBag(3, TOP_Y);
    EXPECT_EQ(FillAndSend(), gMiniGameIni.Windmill.BagFull + gMiniGameIni.Windmill.BagFullBonus);
}

// 9995 plus a full sack's 10 would pass the cap, so the flour stops at 9999.
TEST_F(WindMillSacks, AFullSackPaysUpTo9999) {
    gProfile.Resources.Flour = 9995;
    world->StartBag(3, TOP_Y);
    FillAndSend();
    EXPECT_EQ(Flour(), 9999);
}

// Each MillStoneInc adds 3.0 / 0.05 = 60 spin steps, so two give 120. The speed rises by 0.05 a
// step from 0.05, reaching 1.5 at step 29 and 3.0 at step 59, and holds there through step 118. It
// then falls by 0.05 a step, giving 2.95 at step 119, 0.4 at step 170 and 0 from step 178. The
// slot copies the stone's speed each step.
TEST_F(WindMillSacks, EachGrainKeepsTheBigStoneSpeedingUpAndTheSlotsCircleAsFast) {
    world->StartBag(3, TOP_Y);
    world->GameRefresh(); // the slots show
    OMiniGameMillStone* stone = Millstone(0);
    OMiniGameMillStone* slot = Slots()[0];
    world->MillStoneInc();
    world->MillStoneInc();
    ASSERT_EQ(stone->SpinCounter, 120);
    std::vector<float> speeds;
    float turned = 0;
    const float startAngle = slot->Angle;
    for (int step = 0; step < 200; step++) {
        world->GameRefresh();
        speeds.push_back(stone->TurnSpeed);
        turned += stone->TurnSpeed;
        EXPECT_EQ(slot->TurnSpeed, stone->TurnSpeed) << step;
    }
    EXPECT_FLOAT_EQ(speeds[0], 0.05f);
    EXPECT_NEAR(speeds[29], 1.5f, 1e-4);
    EXPECT_EQ(*std::max_element(speeds.begin(), speeds.end()), 3.0f) << "at most RotateMaxSpeed";
    EXPECT_EQ(speeds[118], 3.0f) << "120 spin steps: the 119th still speeds up";
    EXPECT_FLOAT_EQ(speeds[119], 2.95f) << "then it slows down";
    EXPECT_EQ(speeds[199], 0);
    EXPECT_GT(speeds[170], 0);
    EXPECT_FLOAT_EQ(slot->Angle - startAngle, turned) << "the slot turns with the stone";

    // A full sack stops the spinning at once.
    world->MillStoneInc();
    world->MillStoneClear();
    EXPECT_EQ(stone->SpinCounter, 0);
}

// With a RotateSpeed of 0 nothing is added, so the stone never turns. A quotient of 3e10 / 1 is
// too big for an int and is held at INT_MAX, and a second increment stays at INT_MAX. After one
// refresh the speed is RotateSpeed, 1, which is still under the maximum.
TEST_F(WindMillSacks, AStoneWithoutSpeedOrWithAHugeQuotientSpinsSafely) {
    OMiniGameMillStone* stone = Millstone(0);
    auto* proto = stone->proto;
    proto->RotateSpeed = 0;
    world->MillStoneInc();
    EXPECT_EQ(stone->SpinCounter, 0);
    world->GameRefresh();
    EXPECT_EQ(stone->TurnSpeed, 0);

    proto->RotateSpeed = 1;
    proto->RotateMaxSpeed = 3e10f;
    world->MillStoneInc();
    EXPECT_EQ(stone->SpinCounter, INT_MAX);
    world->MillStoneInc();
    EXPECT_EQ(stone->SpinCounter, INT_MAX) << "it saturates";
    world->GameRefresh();
    EXPECT_EQ(stone->TurnSpeed, 1);
}
