/*
 * Tests for OMiniGameUnit's frame animation, spin, curve moves and falls, using units of
 * frame_unit.ent made in a FrameWorld. DrawnFrames turns the recorded blits back into frame
 * numbers by matching each blit's source corner against the prototype's frame rects. The tests
 * then compare which frame each Render drew and the unit's fields afterwards.
 */
#include "OMiniGameUnit.h"

#include "FrameWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A unit of "frame_unit.ent" (eight frames, pivot (10, 10)) at (100, 100).
class MiniGameUnit : public testing::Test {
protected:
    OMiniGameUnit* Make() {
        return world->Make<OMiniGameUnit>(
            harness.registry->CreateDefaultMiniGameUnitDesc("frame_unit.ent"), {100, 100, 0});
    }
    // The frames drawn since the last call, by their number in the prototype's list.
    std::vector<int> DrawnFrames(const OMiniGameUnit& unit) {
        // Only blitAlphaRectFxF calls count. A blit whose corner matches no frame is reported as
        // -1, so a test can catch a draw from outside the list.
        std::vector<int> frames;
        const std::vector<OSprite*>& sprites = unit.proto->frames.sprites;
        // The draws are taken from the first frame's sprite, and taking them empties them, so each
        // call sees only the new draws.
        for (const KDrawCall& call : WidgetHarness::TakeDraws(*sprites[0])) {
            if (call.op != "blitAlphaRectFxF")
                continue;
            int frame = -1;
            for (size_t i = 0; i < sprites.size(); i++)
                if (sprites[i]->rect.x1 == call.args[0] && sprites[i]->rect.y1 == call.args[1])
                    frame = int(i);
            frames.push_back(frame);
        }
        return frames;
    }

    MiniGameHarness harness;
    std::unique_ptr<FrameWorld> world = harness.MakeWorld<FrameWorld>();
};

} // namespace

TEST_F(MiniGameUnit, LifeTimeCountsThePassesBeforeTheAnimationStopsOnFrameZero) {
    struct Case {
        int lifeTime;
        int stopsAt; // the render in which the animation stops; 0 never
    };
    // Half a frame per step: a pass of eight frames takes 16 steps.
    for (const Case c : {Case{2, 33}, Case{1, 17}, Case{0, 0}}) {
        OMiniGameUnit* unit = Make();
        unit->Loops = c.lifeTime;
        unit->FrameStep = 0.5f;
        int stoppedAt = 0;
        for (int render = 1; render <= 200 && !stoppedAt; render++) {
            unit->Render();
            if (unit->AnimState == OMiniGameUnit::ANIM_STOPPED)
                stoppedAt = render;
        }
        EXPECT_EQ(stoppedAt, c.stopsAt) << c.lifeTime;
        // This call discards the draws made so far, so the next check sees only the two renders
        // below.
        DrawnFrames(*unit);
        unit->Render();
        unit->Render();
        if (c.stopsAt) {
            EXPECT_EQ(DrawnFrames(*unit), (std::vector<int>{0, 0})) << c.lifeTime;
        }
        unit->Delete();
    }
    // StartAnimation plays the prototype's LifeTime again.
    OMiniGameUnit* unit = Make();
    // frame_unit.ent's LifeTime is 2, and StartAnimation puts it back over the 9 set here.
    unit->StopAnimation();
    unit->Loops = 9;
    unit->StartAnimation();
    EXPECT_EQ(unit->AnimState, OMiniGameUnit::ANIM_PLAYING);
    EXPECT_EQ(unit->Loops, 2);
}

TEST_F(MiniGameUnit, FramesStepOnlyWithinTheList) {
    OMiniGameUnit* unit = Make();
    // There are eight frames, 0 to 7, so frame 8 is refused and Frame keeps its starting 0.
    unit->SetAnimationFrame(8);
    EXPECT_EQ(unit->Frame, 0);
    unit->SetAnimationFrame(7);
    EXPECT_EQ(unit->Frame, 7);
    EXPECT_FALSE(unit->NextAnimationFrame());
    EXPECT_EQ(unit->Frame, 7);
    EXPECT_TRUE(unit->PrevAnimationFrame());
    EXPECT_EQ(unit->Frame, 6);
    unit->Frame = 0.5f;
    // Stepping back from 0.5 would go below 0, so it is refused. Stepping forward keeps the
    // fraction: 0.5 becomes 1.5.
    EXPECT_FALSE(unit->PrevAnimationFrame());
    EXPECT_EQ(unit->Frame, 0.5f);
    EXPECT_TRUE(unit->NextAnimationFrame());
    EXPECT_EQ(unit->Frame, 1.5f);
    unit->StopAnimation();
    EXPECT_EQ(unit->Frame, 0);
    EXPECT_EQ(unit->AnimState, OMiniGameUnit::ANIM_STOPPED);
}

TEST_F(MiniGameUnit, NoFrameIndexLeavesTheList) {
    OMiniGameUnit* unit = Make();
    unit->FrameStep = -0.7f;
    for (int step = 0; step < 30; step++)
        unit->Render();
    // Thirty steps of -0.7 take Frame to -21, yet every draw uses frame 0.
    EXPECT_LT(unit->Frame, -20);
    EXPECT_EQ(DrawnFrames(*unit), std::vector<int>(30, 0));
    // NaN, a value just under the end and a huge value must each still draw a frame inside the
    // list.
    for (float frame : {std::numeric_limits<float>::quiet_NaN(), 7.99f, 1e30f}) {
        unit->Frame = frame;
        unit->FrameStep = 0;
        unit->Render();
        const std::vector<int> drawn = DrawnFrames(*unit);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_GE(drawn[0], 0) << frame;
    }
    // A paused unit past its last frame shows the last.
    unit->Frame = 12;
    unit->Paused = true;
    unit->Render();
    EXPECT_EQ(DrawnFrames(*unit), std::vector<int>{7});
}

TEST_F(MiniGameUnit, ASpinLastsOneStepUnlessItIsASpinOnce) {
    OMiniGameUnit* unit = Make();
    // A frame step of 0 holds the animation still. The spin of 30 applies on the first render
    // only, so two renders give an angle of 30 and reset SpinSpeed to 0.
    unit->FrameStep = 0;
    unit->SpinSpeed = 30;
    unit->Render();
    unit->Render();
    EXPECT_EQ(unit->Angle, 30);
    EXPECT_EQ(unit->SpinSpeed, 0);
    unit->SpinSpeed = 340;
    unit->Render();
    // 30 + 340 = 370 is past 360, and the angle becomes 0, not 10.
    EXPECT_EQ(unit->Angle, 0) << "past a whole turn the angle starts again";

    std::vector<float> angles;
    unit->SpinSpeed = 100;
    unit->SpinOnce = true;
    for (int step = 0; step < 5; step++) {
        unit->Render();
        angles.push_back(unit->Angle);
    }
    // The angle goes 100, 200, 300, then 400 is past a turn and becomes 0. SpinOnce then clears
    // and the spin stops, so the fifth render stays at 0.
    EXPECT_EQ(angles, (std::vector<float>{100, 200, 300, 0, 0}));
    EXPECT_FALSE(unit->SpinOnce);
}

TEST_F(MiniGameUnit, ACurveCarriesTheUnitToItsEndAndFinishes) {
    OMiniGameUnit* unit = Make();
    sSplineMove move;
    move.endX = 300;
    move.endY = 100;
    move.ctrl1X = 100;
    move.ctrl1Y = 100;
    move.ctrl2X = 300;
    move.ctrl2Y = 100;
    move.step = 0.25f;
    // StartSpline takes the start point from the unit's position (100, 100).
    unit->StartSpline(&move);
    EXPECT_TRUE(unit->DrawPass);
    EXPECT_EQ(unit->Spline.startX, 100);
    unit->SpinSpeed = 10;
    std::vector<float> xs;
    for (int step = 0; step < 3; step++) {
        unit->Render();
        xs.push_back(unit->position.x);
    }
    // B(t) of 100, 100, 300, 300: 100 + 200 (3t² - 2t³).
    EXPECT_EQ(xs, (std::vector<float>{131.25f, 200, 268.75f}));
    // Three renders at 10 each make 30, so on a curve the spin is not reset after one step.
    EXPECT_EQ(unit->Angle, 30) << "a unit on a curve keeps spinning";
    EXPECT_FALSE(unit->Finished);
    // The render that reaches t = 1 only marks the unit finished and stopped.
    unit->Render();
    EXPECT_TRUE(unit->Finished);
    EXPECT_EQ(unit->AnimState, OMiniGameUnit::ANIM_STOPPED);
    EXPECT_EQ(unit->position.x, 268.75f) << "the last step does not move";
}

TEST_F(MiniGameUnit, AUnitThrownDownFinishesOnceBelowTheScreen) {
    OMiniGameUnit* unit = Make();
    // Each render draws at the current y less the pivot's 10 and then adds 300, and SpeedX adds 2.
    // After three renders x is 100 + 3 × 2 = 106.
    unit->ExtraSpeedY = 300;
    unit->SpeedX = 2;
    unit->Render(); // drawn at y 90
    EXPECT_FALSE(unit->Finished);
    EXPECT_EQ(unit->position.y, 400);
    unit->Render(); // drawn at y 390
    EXPECT_FALSE(unit->Finished);
    unit->Render(); // drawn at y 690
    // The draw at y 690 is the first counted below the screen.
    EXPECT_TRUE(unit->Finished);
    EXPECT_EQ(unit->position.x, 106);
}
