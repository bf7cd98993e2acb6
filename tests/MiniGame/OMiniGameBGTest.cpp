/*
 * Checks OMiniGameBG step by step in a FrameWorld: each Render call both advances the picture's
 * state (fade, zoom, flash, life counter, motion) and draws it, and Drawn reads back what the
 * prototype's picture recorded. Speeds and flags are set directly on the created picture before
 * stepping, so each test traces one rule with its own numbers.
 */
#include "OMiniGameBG.h"

#include "FrameWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pictures of "frame_bg.ent" (40 x 30, pivot (5, 5), scrolling by 1 and flashing: both are
// cleared unless a test wants them) and "frame_bg_logo.ent" (zoom speed 0.01).
class MiniGameBG : public testing::Test {
protected:
    // The prototype's scroll and flash speeds are zeroed so they neither move nor dim the picture
    // unless a test sets them again.
    OMiniGameBG* Make(const char* proto = "frame_bg.ent", pos3 at = {105, 105, 0}) {
        auto* bg =
            world->Make<OMiniGameBG>(harness.registry->CreateDefaultMiniGameBGDesc(proto), at);
        bg->SpeedX = 0;
        bg->FlashSpeed = 0;
        return bg;
    }

    MiniGameHarness harness;
    std::unique_ptr<FrameWorld> world = harness.MakeWorld<FrameWorld>();
};

} // namespace

TEST_F(MiniGameBG, CreationTakesTheScrollAndFlashSpeedsOfItsPrototype) {
    auto* bg =
        world->Make<OMiniGameBG>(harness.registry->CreateDefaultMiniGameBGDesc("frame_bg.ent"));
    EXPECT_FLOAT_EQ(bg->SpeedX, 1);
    EXPECT_FLOAT_EQ(bg->FlashSpeed, 0.25f);
    EXPECT_EQ(bg->TravelState, -1);
    EXPECT_EQ(bg->MoveEnabled, 1);
    EXPECT_EQ(bg->Zoom, 1);
    EXPECT_EQ(bg->Alpha, 1);
    EXPECT_EQ(bg->ObjectId, -1);
}

// Alpha rises 0.02 a step, so it reaches 1 after 50 steps and is seen opaque at the start of step
// 51; the turn sets BlendSpeed to -0.06, three times as fast.
TEST_F(MiniGameBG, ALogoFadesInThenOutThreeTimesAsFastWhileItZooms) {
    OMiniGameBG* logo = Make("frame_bg_logo.ent");
    logo->Alpha = 0;
    logo->BlendSpeed = 0.02f;
    int fadedIn = 0, finished = 0;
    for (int step = 1; step <= 200 && !finished; step++) {
        const bool wasOpaque = logo->Alpha >= 1;
        logo->Render();
        if (wasOpaque && !fadedIn)
            fadedIn = step;
        if (logo->Finished)
            finished = step;
    }
    EXPECT_NEAR(fadedIn, 51, 1);
    EXPECT_FLOAT_EQ(logo->BlendSpeed, -0.06f);
    // Out in 17 steps of 0.06, zooming by 0.01 from the turn on.
    EXPECT_NEAR(finished - fadedIn, 16, 1);
    EXPECT_NEAR(logo->Zoom, 1 + 0.01f * float(finished - fadedIn + 1), 1e-4);
    // One draw per step, up to and including the finishing step.
    EXPECT_EQ(Drawn(logo->proto->picture).size(), size_t(finished));

    // Left at its creation values it stays opaque and grows.
    OMiniGameBG* still = Make("frame_bg_logo.ent");
    for (int step = 0; step < 10; step++)
        still->Render();
    EXPECT_EQ(still->Alpha, 1);
    // Ten steps at zoom speed 0.01 give 1 + 10 × 0.01 = 1.1, with no fade.
    EXPECT_NEAR(still->Zoom, 1.1f, 1e-5);
    EXPECT_FALSE(still->Finished);
}

TEST_F(MiniGameBG, AFlashingPictureBlinksForEverWithoutFinishing) {
    OMiniGameBG* bg = Make();
    bg->FlashSpeed = 0.1f;
    bg->Alpha = 0.5f;
    float low = 1, high = 0;
    for (int step = 0; step < 100; step++) {
        bg->Render();
        ASSERT_FALSE(bg->Finished) << step;
        low = std::min(low, bg->Alpha);
        high = std::max(high, bg->Alpha);
    }
    // Starting from 0.5 at 0.1 a step, alpha reaches both 0 and 1 within 100 steps and the picture
    // never finishes.
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 1);
}

TEST_F(MiniGameBG, AFallingPictureLosesItsSidewaysSpeedAndStopsItAtTheEdges) {
    OMiniGameBG* bg = Make();
    bg->SpeedX = 2.35f;
    bg->SpeedY = 1;
    bg->Gravity = 0.5f;
    std::vector<float> sideways;
    for (int step = 0; step < 26; step++) {
        bg->Render();
        sideways.push_back(bg->SpeedX);
    }
    // SpeedX loses 0.1 a step: 2.35, then 2.25, then 2.15; after 24 steps it would be -0.05, so it
    // is held at 0.
    EXPECT_FLOAT_EQ(sideways[0], 2.25f);
    EXPECT_FLOAT_EQ(sideways[1], 2.15f);
    EXPECT_EQ(sideways[23], 0) << "it would pass 0";
    EXPECT_EQ(sideways[25], 0);
    // SpeedY gains Gravity in each of the 26 steps: 1 + 26 × 0.5 = 14.
    EXPECT_FLOAT_EQ(bg->SpeedY, 1 + 26 * 0.5f);

    // At the right edge the sideways speed goes at once; the fall goes on.
    OMiniGameBG* edge = Make("frame_bg.ent", {770, 100, 0});
    edge->SpeedX = 3;
    edge->SpeedY = 1;
    edge->Gravity = 1;
    edge->Render();
    EXPECT_EQ(edge->SpeedX, 0);
    EXPECT_EQ(edge->position.x, 770);
    // SpeedY rises to 2 before it is added, so y goes from 100 to 102 while x stays.
    EXPECT_EQ(edge->position.y, 102);
    // So at the left edge.
    OMiniGameBG* left = Make("frame_bg.ent", {5, 100, 0});
    left->SpeedX = -3;
    left->SpeedY = 1;
    left->Gravity = 1;
    left->Render();
    EXPECT_EQ(left->SpeedX, 0);
}

TEST_F(MiniGameBG, LifeAndFadeFinishForOneStepOnly) {
    OMiniGameBG* bg = Make();
    bg->LifeCounter = 2;
    bg->Render();
    EXPECT_FALSE(bg->Finished);
    bg->Render();
    EXPECT_TRUE(bg->Finished);
    bg->Render();
    EXPECT_FALSE(bg->Finished) << "it reports the ending in that step only";

    OMiniGameBG* fading = Make();
    fading->BlendSpeed = -0.4f;
    std::vector<bool> finished;
    for (int step = 0; step < 4; step++) {
        fading->Render();
        finished.push_back(fading->Finished);
    }
    // Alpha goes to 0.6 and 0.2, then would be -0.2 and is held at 0; a faded picture keeps
    // reporting Finished, unlike one whose life counter ran out.
    EXPECT_EQ(finished, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(fading->Alpha, 0);
}

TEST_F(MiniGameBG, MotionAddsEverySpeedAndAMoveToAHeightStopsThere) {
    OMiniGameBG* bg = Make();
    bg->SpeedX = 1;
    bg->DriftSpeedX = 2;
    bg->MoveSpeedX = 3;
    bg->FallSpeed = 1;
    bg->MoveSpeedY = 10;
    bg->StopY = 130;
    bg->Render();
    // Every sideways speed adds up: 105 + 1 + 2 + 3 = 111.
    EXPECT_EQ(bg->position.x, 111);
    // FallSpeed grows from 1 to 1.2 before it is added, together with MoveSpeedY's 10: y = 116.2.
    EXPECT_FLOAT_EQ(bg->position.y, 105 + 1.2f + 10);
    EXPECT_FLOAT_EQ(bg->FallSpeed, 1.2f);
    bg->FallSpeed = 0;
    bg->Render();
    bg->Render();
    // Two more steps of 10 would reach 136.2, past StopY 130, so y is set to 130 and MoveSpeedY to
    // 0.
    EXPECT_EQ(bg->position.y, 130);
    EXPECT_EQ(bg->MoveSpeedY, 0);

    // Being dragged, travelling or having moves disabled each keep x at 105 despite SpeedX 4.
    for (auto hold :
         {+[](OMiniGameBG& b) { b.Dragged = true; }, +[](OMiniGameBG& b) { b.TravelState = 1; },
          +[](OMiniGameBG& b) { b.MoveEnabled = 0; }}) {
        OMiniGameBG* held = Make();
        held->SpeedX = 4;
        hold(*held);
        held->Render();
        EXPECT_EQ(held->position.x, 105);
    }
}

TEST_F(MiniGameBG, ACutLeavesOutTheLeftAndTopAndKeepsTheRestInPlace) {
    // A negative cut counts as 0, and a cut that reaches the width or the height draws nothing.
    struct Case {
        float left, top;
        const char* drawn; // "" for nothing
    };
    // Drawn at (100, 100) whole; the picture is 40 x 30.
    const Case cases[] = {
        {10, 0, "10,0-40,30 at 110,100"},
        {0, 12, "0,12-40,30 at 100,112"},
        {10, 5, "10,5-40,30 at 110,105"},
        {-5, 3, "0,3-40,30 at 100,103"},
        {40, 1, ""},
        {1, 30, ""},
        {500, 0, ""},
    };
    // Drawn records the source rectangle and the target: the pivot (5, 5) puts the picture at
    // (100, 100), and a cut moves both the source corner and the target by the same amount.
    for (const Case& c : cases) {
        OMiniGameBG* bg = Make();
        bg->CutLeft = c.left;
        bg->CutTop = c.top;
        bg->Render();
        const std::vector<std::string> drawn = Drawn(bg->proto->picture);
        EXPECT_EQ(drawn, *c.drawn ? std::vector<std::string>{c.drawn} : std::vector<std::string>{})
            << c.left << "," << c.top;
        bg->Delete();
    }
    OMiniGameBG* whole = Make();
    whole->Angle = 45;
    whole->Render();
    EXPECT_EQ(Drawn(whole->proto->picture),
              std::vector<std::string>{"at 100,100 angle 45 zoom 1 alpha 1"});
}
