// The special mini-game entities: crates, animated pictures, sacks, millstones, the saw mill's
// stones and the gold mine's stones.

#include "FrameWorld.h"
#include "OMiniGameAnimBG.h"
#include "OMiniGameBagBG.h"
#include "OMiniGameBoxBG.h"
#include "OMiniGameGoldStone.h"
#include "OMiniGameMillStone.h"
#include "OMiniGameStoneBG.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SpecialEntities : public testing::Test {
protected:
    // Builds a default description for the named .ent file through the registry member function it
    // is given, then makes an entity of type T from it at the point, in this test's world.
    template <typename T, typename Maker> T* Make(Maker maker, const char* proto, pos3 at) {
        return world->Make<T>((harness.registry->*maker)(proto), at);
    }
    OMiniGameAnimBG* Anim(const char* proto, pos3 at = {100, 100, 0}) {
        return Make<OMiniGameAnimBG>(&OEntityProtoRegistry::CreateDefaultMiniGameAnimBGDesc, proto,
                                     at);
    }
    // Every millstone starts at (1, 1). A grain slot's Render moves it onto its circle, so that
    // start is overwritten.
    OMiniGameMillStone* Mill(const char* proto) {
        return Make<OMiniGameMillStone>(&OEntityProtoRegistry::CreateDefaultMiniGameMillStoneDesc,
                                        proto, {1, 1, 0});
    }
    OMiniGameStoneBG* Stone(pos3 at) {
        return Make<OMiniGameStoneBG>(&OEntityProtoRegistry::CreateDefaultMiniGameStoneBGDesc,
                                      "frame_stone.ent", at);
    }
    // A gold stone (30 x 30) on the board (100, 100)-(300, 300), counting its wraps.
    OMiniGameGoldStone* Gold(pos3 at) {
        auto* stone = Make<OMiniGameGoldStone>(
            &OEntityProtoRegistry::CreateDefaultMiniGameGoldStoneDesc, "frame_goldstone.ent", at);
        const sRect board{100, 100, 300, 300};
        // The cut gets the board rectangle, and Clipped turns on cut drawing. WrapLine 0 makes
        // wraps counted; the last part of the wrap test sets -1 to show that nothing is counted
        // then.
        stone->SetPlayFieldCut(&board);
        stone->Clipped = true;
        stone->WrapLine = 0;
        return stone;
    }

    MiniGameHarness harness;
    std::unique_ptr<FrameWorld> world = harness.MakeWorld<FrameWorld>();
};

} // namespace

TEST_F(SpecialEntities, ACrateSlidesUntilHeldAndFinishesWhenFadedOut) {
    auto* box = Make<OMiniGameBoxBG>(&OEntityProtoRegistry::CreateDefaultMiniGameBoxBGDesc,
                                     "frame_box.ent", {100, 100, 0});
    // The prototype gives a sideways speed of 2, so one free render takes x from 100 to 102.
    EXPECT_FLOAT_EQ(box->SpeedX, 2);
    box->Render();
    EXPECT_EQ(box->position.x, 102);
    // TravelState 1 holds the crate where it is. From here each render moves alpha by -0.5 and
    // zoom by +0.25.
    box->TravelState = 1;
    box->BlendSpeed = -0.5f;
    box->ZoomSpeed = 0.25f;
    box->Render();
    EXPECT_EQ(box->position.x, 102);
    EXPECT_FALSE(box->Finished);
    // The second held render takes zoom to 1 + 2 × 0.25 = 1.5 and finishes the crate. The last
    // recorded draw still carries one step's values: zoom 1.25, alpha 0.5.
    box->Render();
    EXPECT_TRUE(box->Finished);
    EXPECT_EQ(box->Zoom, 1.5f);
    EXPECT_EQ(Drawn(box->proto->picture).back(), "at 102,100 angle 0 zoom 1.25 alpha 0.5");
}

TEST_F(SpecialEntities, ASwingTurnsBetweenItsLimitsAndAWheelTurnsOnlyWhenDriven) {
    OMiniGameAnimBG* arrow = Anim("frame_arrow.ent");
    // Here TurnSpeed is added to Angle on each render until a limit turns the swing round.
    arrow->TurnSpeed = 10;
    std::vector<float> angles;
    for (int step = 0; step < 10; step++) {
        arrow->Render();
        angles.push_back(arrow->Angle);
    }
    // Up to LimitLeft 30, back down to LimitRight -30, then on at the prototype's speed 3.
    EXPECT_EQ(angles, (std::vector<float>{10, 20, 30, 20, 10, 0, -10, -20, -30, -27}));

    OMiniGameAnimBG* wheel = Anim("frame_wheel.ent");
    EXPECT_EQ(wheel->Angle, 45) << "InitAngle";
    wheel->TurnSpeed = 5;
    wheel->Render();
    // The second render adds nothing, so the driving speed is used up after one step: 45 + 5 = 50.
    wheel->Render();
    EXPECT_EQ(wheel->Angle, 50);
    // A fresh speed of 5 is set while paused. The angle stays at 50, but the speed is still
    // cleared.
    wheel->Paused = true;
    wheel->TurnSpeed = 5;
    wheel->Render();
    EXPECT_EQ(wheel->Angle, 50);
    EXPECT_EQ(wheel->TurnSpeed, 0) << "the speed is spent even while paused";
}

TEST_F(SpecialEntities, AScrollingWindowShowsItsWidthOfThePictureAndStartsOver) {
    // The belt is 80 x 20; the window 40 wide, moving 2 a step.
    OMiniGameAnimBG* belt = Anim("frame_anim.ent");
    // The belt is frozen, yet the loop below still records one draw per render.
    belt->Freeze(true);
    belt->Render();
    // Render k draws source x from 2k to 2k + 40. Render 19 gives 38 to 78. The twentieth step
    // reaches the window's width of 40 and so resets the offset.
    for (int step = 1; step < 20; step++)
        belt->Render();
    const std::vector<std::string> drawn = Drawn(belt->proto->picture);
    ASSERT_EQ(drawn.size(), 20u) << "it draws also while frozen";
    EXPECT_EQ(drawn[0], "0,0-40,20 at 100,100");
    EXPECT_EQ(drawn[1], "2,0-42,20 at 100,100");
    EXPECT_EQ(drawn[19], "38,0-78,20 at 100,100");
    EXPECT_EQ(belt->GlyphOffsetX, 0) << "on reaching the window's width";
    EXPECT_EQ(belt->position.x, 100);

    // Standing still it shows nothing, and without a window it moves itself.
    belt->SpeedX = 0;
    belt->Render();
    EXPECT_TRUE(Drawn(belt->proto->picture).empty());
    OMiniGameAnimBG* plain = Anim("frame_wheel.ent");
    // With the collection type set to static there is no scrolling window. The speed moves the
    // entity itself instead: 100 + 3 = 103.
    plain->BaseProto()->CollectionType = COLLECTION_STATIC;
    plain->SpeedX = 3;
    plain->Render();
    EXPECT_EQ(plain->position.x, 103);
}

TEST_F(SpecialEntities, ASackShowsItsNumberWhenItHasOne) {
    auto* bag = Make<OMiniGameBagBG>(&OEntityProtoRegistry::CreateDefaultMiniGameBagBGDesc,
                                     "frame_bag.ent", {100, 100, 0});
    ASSERT_TRUE(bag->Text.IsValid());
    // This empties any earlier text draws, so the next check sees only what one render did.
    WidgetHarness::TakeTextDraws(bag->Text);
    bag->Render();
    // With Number 0 the text still reads "0" but is not drawn. Once Number is 12 it is drawn.
    EXPECT_TRUE(WidgetHarness::TakeTextDraws(bag->Text).empty());
    EXPECT_EQ(bag->Text.text, "0");
    bag->Number = 12;
    bag->Render();
    EXPECT_EQ(bag->Text.text, "12");
    EXPECT_FALSE(WidgetHarness::TakeTextDraws(bag->Text).empty());
    EXPECT_EQ(bag->position.x, 102) << "ScrollSpeedX 1, two steps";
}

TEST_F(SpecialEntities, GrainSlotsCircleTheMillstoneAndTheTurningCreditNeverFallsBelowZero) {
    OMiniGameMillStone* slot = Mill("frame_millslot.ent");
    struct Case {
        float angle, x, y;
    };
    // The three cases put the slot on a circle about (452, 270) with radius 125. Angle 0 is
    // straight below (270 + 125 = 395), 90 is to the right (452 + 125 = 577), and 180 is above
    // (270 - 125 = 145).
    for (const Case c : {Case{0, 452, 395}, Case{90, 577, 270}, Case{180, 452, 145}}) {
        slot->Angle = c.angle;
        slot->Render();
        EXPECT_NEAR(slot->position.x, c.x, 1e-3) << c.angle;
        EXPECT_NEAR(slot->position.y, c.y, 1e-3) << c.angle;
    }
    // This throws away the draws of the circle cases, so the next check sees one render only.
    Drawn(slot->proto->picture);
    slot->Angle = 0;
    slot->CornsCounter = 3;
    slot->TurnSpeed = 2;
    slot->Render();
    // The slot at (452, 395) is drawn 8 pixels left and 8 up from its position. Its angle then
    // gains the TurnSpeed of 2.
    EXPECT_EQ(Drawn(slot->proto->picture),
              std::vector<std::string>{"at 444,387 angle 0 zoom 1 alpha 1"});
    EXPECT_EQ(slot->Text.text, "3");
    EXPECT_EQ(slot->Angle, 2);

    // These calls leave a turning credit of 4 in SpinCounter. Six decrements below then stop it at
    // 0 instead of going negative, and CornsCounter stays at the 3 set above.
    slot->IncCornsCounter(3);
    slot->IncCornsCounter(-2);
    slot->IncCornsCounter();
    EXPECT_EQ(slot->SpinCounter, 4);
    for (int i = 0; i < 6; i++)
        slot->DecCornsCounter();
    EXPECT_EQ(slot->SpinCounter, 0);
    EXPECT_EQ(slot->CornsCounter, 3);

    OMiniGameMillStone* stone = Mill("frame_millstone.ent");
    stone->Render();
    EXPECT_EQ(Drawn(stone->proto->picture).size(), 1u);
    // A RotateMaxSpeed of 0 on the prototype turns off the millstone's drawing.
    stone->proto->RotateMaxSpeed = 0;
    stone->Render();
    EXPECT_TRUE(Drawn(stone->proto->picture).empty()) << "such a millstone is never drawn";
}

TEST_F(SpecialEntities, AStonesCurveTakes37StepsAndItsLastStepIsNotDrawn) {
    OMiniGameStoneBG* stone = Stone({100, 200, 0});
    stone->Alpha = 0.5f;
    // The curve starts at (100, 200). The first control point is 50 right of it and 50 below it,
    // at (150, 250). Starting also resets Alpha to 1 and sets Moving.
    stone->StartMoveStone(600, 50);
    EXPECT_EQ(stone->Spline.ctrl1X, 150);
    EXPECT_EQ(stone->Spline.ctrl1Y, 250);
    EXPECT_EQ(stone->Spline.ctrl2X, 200);
    EXPECT_EQ(stone->Spline.ctrl2Y, 200) << "both coordinates from x";
    EXPECT_EQ(stone->Alpha, 1);
    EXPECT_TRUE(stone->Moving);
    int steps = 0;
    // The 100-step cap ends the loop if the stone never finishes.
    while (!stone->Finished && steps < 100) {
        stone->Render();
        steps++;
    }
    EXPECT_EQ(steps, 37);
    // The 37th render finishes the stone without drawing it, which leaves 36 draws. The stone ends
    // free.
    EXPECT_EQ(Drawn(stone->proto->picture).size(), 36u);
    EXPECT_EQ(stone->MoveState, OMiniGameStoneBG::STONE_FREE);
}

TEST_F(SpecialEntities, AFallingStoneLosesItsSidewaysSpeed) {
    OMiniGameStoneBG* stone = Stone({100, 100, 0});
    // Each render takes 0.1 off the prototype's 2.35 before moving, so x is 100 + 2.25. For y:
    // SpeedY 1 plus gravity gives 1.5, and gravity is added once more, so y is 100 + 1.5 + 0.5 =
    // 102.
    EXPECT_FLOAT_EQ(stone->SpeedX, 2.35f);
    stone->SpeedY = 1;
    stone->Gravity = 0.5f;
    stone->Render();
    EXPECT_FLOAT_EQ(stone->SpeedX, 2.25f);
    EXPECT_FLOAT_EQ(stone->position.x, 102.25f);
    EXPECT_FLOAT_EQ(stone->position.y, 102) << "the new speed and the gravity once more";
    // From 2.25, losing 0.1 a step reaches zero within 23 steps. Thirty steps show that it stays
    // at 0 and does not go negative.
    for (int step = 0; step < 30; step++)
        stone->Render();
    EXPECT_EQ(stone->SpeedX, 0);

    OMiniGameStoneBG* living = Stone({100, 100, 0});
    // A LifeCounter of 1 runs out in one render, which finishes the stone.
    living->LifeCounter = 1;
    living->Render();
    EXPECT_TRUE(living->Finished);
}

TEST_F(SpecialEntities, AGoldStoneWrapsRoundItsBoard) {
    struct Case {
        float x, y;
        std::vector<std::string> drawn;
        float newX, newY;
        int wraps;
    };
    // The board is 200 wide and high, so a stone that wraps moves by 200. For example, x 60
    // becomes 260 with count -1, x 310 becomes 110 with count +1, and y 300 becomes 100 with count
    // +1. A stone only partly over an edge stays put and is drawn in two pieces.
    const Case cases[] = {
        // Wholly left: over to the right, drawn whole there.
        {60, 150, {"0,0-30,30 at 260,150"}, 260, 150, -1},
        // Ten pixels over the right edge: its last ten columns at the left edge.
        {280, 150, {"0,0-20,30 at 280,150", "20,0-30,30 at 100,150"}, 280, 150, 0},
        // Wholly right: over to the left.
        {310, 150, {"0,0-30,30 at 110,150"}, 110, 150, 1},
        // Half over the top: its top rows at the bottom.
        {150, 85, {"0,15-30,30 at 150,100", "0,0-30,15 at 150,285"}, 150, 85, 0},
        // Wholly over the bottom: up to the top.
        {150, 300, {"0,0-30,30 at 150,100"}, 150, 100, 1},
        // Inside.
        {150, 150, {"at 150,150 angle 0 zoom 1 alpha 1"}, 150, 150, 0},
    };
    for (const Case& c : cases) {
        OMiniGameGoldStone* stone = Gold({c.x, c.y, 0});
        stone->Render();
        const std::string name = std::to_string(int(c.x)) + "," + std::to_string(int(c.y));
        EXPECT_EQ(Drawn(*stone->proto->frames.sprites[0]), c.drawn) << name;
        EXPECT_EQ(stone->position.x, c.newX) << name;
        EXPECT_EQ(stone->position.y, c.newY) << name;
        EXPECT_EQ(stone->WrapCount, c.wraps) << name;
        // Each case deletes its stone, so the next case's Drawn sees only its own stone's draws.
        stone->Delete();
    }
    // Without a wrap line nothing is counted.
    OMiniGameGoldStone* uncounted = Gold({60, 150, 0});
    uncounted->WrapLine = -1;
    uncounted->Render();
    EXPECT_EQ(uncounted->WrapCount, 0);
}

TEST_F(SpecialEntities, AFallingGoldStoneShowsBelowTheBoardsTopAndStopsAtItsTarget) {
    struct Case {
        float y;
        const char* drawn; // "" for nothing
    };
    // The top is at 100 and the stone is 30 high. At y 80, rows 20 to 30 lie below the top and are
    // drawn at 100. At y 40, even its bottom row (70) is above the top.
    const Case cases[] = {
        {20, ""},                      // 69 or more above the top: hidden
        {40, ""},                      // less, but its 30 rows are all above the top
        {80, "0,20-30,30 at 150,100"}, // the part below the top
        {120, "0,0-30,30 at 150,120"}, // below the top: whole, where it is
    };
    for (const Case& c : cases) {
        OMiniGameGoldStone* stone = Gold({150, c.y, 0});
        stone->FallTargetY = 250;
        stone->Render();
        EXPECT_EQ(Drawn(*stone->proto->frames.sprites[0]),
                  *c.drawn ? std::vector<std::string>{c.drawn} : std::vector<std::string>{})
            << c.y;
        stone->Delete();
    }
    OMiniGameGoldStone* falling = Gold({150, 200, 0});
    falling->FallTargetY = 250;
    falling->SpeedY = 30;
    falling->Render();
    // A target of 250 does not stop the first step; the stone is at 260 after it.
    EXPECT_EQ(falling->position.y, 260) << "its speed, and on frame 0 its drift";
    // On the next render the stone is put exactly on the target. Its speed is cleared, and
    // FallTargetY -1 marks that no target is left.
    falling->Render();
    EXPECT_EQ(falling->position.y, 250) << "it stops exactly there";
    EXPECT_EQ(falling->SpeedY, 0);
    EXPECT_EQ(falling->FallTargetY, -1);
}

TEST_F(SpecialEntities, APausedGoldStoneStillMovesByItsSpeed) {
    OMiniGameGoldStone* stone = Gold({150, 150, 0});
    stone->SpeedX = 2;
    // While paused, the speed still moves the stone, but the animation frame stays at 0.
    stone->Paused = true;
    stone->StartAnimation();
    stone->Render();
    EXPECT_EQ(stone->position.x, 152);
    EXPECT_EQ(stone->Frame, 0);
    stone->Paused = false;
    // Unpaused, one render advances the frame by 0.02. Stopping the animation sets it back to 0.
    stone->Render();
    EXPECT_FLOAT_EQ(stone->Frame, 0.02f);
    EXPECT_EQ(stone->position.x, 154) << "on the board there is no drift";
    EXPECT_TRUE(stone->PlayingAnimation());
    stone->StopAnimation();
    EXPECT_FALSE(stone->PlayingAnimation());
    EXPECT_EQ(stone->Frame, 0);
}
