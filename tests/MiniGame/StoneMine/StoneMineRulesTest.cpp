// The stone mine's arithmetic as tables: the cart under the mouse, the ball's speed, the walls,
// the cart's bounce, the brick's sign table, the blast's reach, the falls by kind and what each
// kind does when it meets the cart.

#include "StoneMineRules.h"
#include "StoneMineLevels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// CartXForMouse clamps the centre to half the width from each edge, 80 to 720. Fractions are cut,
// so 720.9 gives 720; 79.5 rises to the bound 80; NaN lands on the low bound.
TEST(StoneMineRules, TheCartStaysOnTheScreenUnderTheMouse) {
    // A body of 160 pixels centred on its x.
    const struct {
        float mouse;
        int x;
    } cases[] = {{400, 400},    {0, 80},    {79.5f, 80}, {-300, 80}, {720, 720},
                 {720.9f, 720}, {790, 720}, {5000, 720}, {NAN, 80}};
    for (const auto& c : cases)
        EXPECT_EQ(CartXForMouse(c.mouse, 80, 160), c.x) << c.mouse;
}

// BallSpeed keeps a positive finite ScrollSpeedY with a floor of 2, so 0.001 and 1.9 give 2. Zero,
// negative zero, negatives, NaN and minus infinity all give the usual 8.
TEST(StoneMineRules, TheBallFliesAtItsFilesSpeedOrTheUsualEightAndNeverBelowTwo) {
    const struct {
        float scrollSpeedY, speed;
    } cases[] = {
        {8, 8},         {12.5f, 12.5f}, {0, 8},    {-0.0f, 8}, {-8, 8},      {NAN, 8},
        {-INFINITY, 8}, {0.001f, 2},    {1.9f, 2}, {2, 2},     {2.5f, 2.5f}, {40, 40},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(BallSpeed(c.scrollSpeedY), c.speed) << c.scrollSpeedY;
}

// A wall turns the ball only when it moves toward it: x 10 or less moving left, x 790 or more
// moving right. A ball with no sideways speed is never turned.
TEST(StoneMineRules, TheBallTurnsOnlyAtAWallItIsMovingInto) {
    const struct {
        float x, speedX;
        bool turns;
    } cases[] = {{9, 3, false},    {9, -3, true},  {10, -3, true},   {11, -3, false},
                 {790, 3, true},   {791, 3, true}, {791, -3, false}, {789, 3, false},
                 {400, 12, false}, {5, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(BallHitsWall(c.x, c.speedX), c.turns) << c.x << " " << c.speedX;
}

// CartBounceSpeedX gives the cart's last move d clamped to plus or minus 12: 20 gives 12, -20
// gives -12, 3 gives 3. A move of 0.01 or less, or NaN, counts as none, and the ball's own SpeedX
// is reversed, so 0 with 5 gives -5. A move of 0.02 already counts.
TEST(StoneMineRules, TheCartGivesTheBallItsLastMoveWithinTwelve) {
    const struct {
        float d, speedX, result;
    } cases[] = {{20, 5, 12},       {12, 5, 12},  {3, 5, 3},   {-3, 5, -3},
                 {-20, 5, -12},     {0, 5, -5},   {0, -4, 4},  {0.01f, 5, -5},
                 {0.02f, 5, 0.02f}, {400, 0, 12}, {NAN, 5, -5}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CartBounceSpeedX(c.d, c.speedX), c.result) << c.d << " " << c.speedX;
}

// The body spans x 320 to 480 with its top at 548. With a band of 8, the ball meets it when the
// ball's bottom lies from 548 to 556 (547 and 557 miss). The x ranges must overlap by more than a
// touch: a right edge of 320 misses, 321 meets, and a left edge of 480 misses.
TEST(StoneMineRules, TheCartMeetsABallComingDownOnItsTop) {
    const sRect body{320, 548, 480, 598};
    const struct {
        sRect ball;
        bool meets;
    } cases[] = {
        {{392, 537, 408, 553}, true},  {{392, 532, 408, 548}, true},  {{392, 540, 408, 556}, true},
        {{392, 541, 408, 557}, false}, {{392, 531, 408, 547}, false}, {{304, 537, 320, 553}, false},
        {{305, 537, 321, 553}, true},  {{480, 537, 496, 553}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CartMeetsBall(c.ball, body, 8), c.meets) << c.ball.x1 << "," << c.ball.y2;
}

TEST(StoneMineRules, TheBrickSignTable) {
    // A brick of 60 x 24 about (300, 200): 270 to 330, 188 to 212.
    const sRect brick = PivotRect(300, 200, 30, 12);
    const struct {
        const char* name;
        float x, y, speedX, speedY;
        eBrickBounce bounce;
    } cases[] = {
        {"apart", 300, 150, 3, 8, BRICK_NO_HIT},
        {"touching its top", 300, 180, 3, 8, BRICK_NO_HIT},
        {"down-right onto its top", 300, 182, 3, 8, BRICK_TURN_Y},
        {"down-right level with its bottom", 300, 204, 3, 8, BRICK_NO_HIT},
        {"down-left onto its top", 300, 182, -3, 8, BRICK_TURN_Y},
        {"down-left at its right side", 335, 210, -3, 8, BRICK_TURN_X},
        {"down-left, inside its right edge", 325, 210, -3, 8, BRICK_NO_HIT},
        {"down-left, bottoms level below its top", 335, 204, -3, 8, BRICK_NO_HIT},
        {"up-right under it", 300, 218, 3, -8, BRICK_TURN_Y},
        {"up-right, tops level, above its bottom", 300, 196, 3, -8, BRICK_NO_HIT},
        {"up-right at its left side", 265, 184, 3, -8, BRICK_TURN_X},
        {"up-right, inside its left edge", 275, 184, 3, -8, BRICK_NO_HIT},
        {"up-left at its right side", 335, 196, -3, -8, BRICK_TURN_Y},
        {"up-left under it", 300, 218, -3, -8, BRICK_TURN_Y},
        {"straight up under it", 300, 218, 0, -8, BRICK_TURN_Y},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrickBounce(BallRect(c.x, c.y, 8), brick, c.x, c.speedX, c.speedY), c.bounce)
            << c.name;
}

TEST(StoneMineRules, ABlastReachesBelowNinetyPixelsAndATouchBelowBothRadii) {
    // InBlast needs a distance under 90 over all three axes, z included. (54, 72) is exactly 90
    // and misses, while (53, 72) is inside. Touches needs a distance under the sum of the radii:
    // 24 against 16 + 8 misses, 23 touches.
    const pos3 blast{300, 200, 0};
    EXPECT_FALSE(InBlast({390, 200, 0}, blast)) << "exactly 90";
    EXPECT_TRUE(InBlast({389.9f, 200, 0}, blast));
    EXPECT_FALSE(InBlast({354, 272, 0}, blast)) << "54, 72: 90 again";
    EXPECT_TRUE(InBlast({353, 272, 0}, blast));
    EXPECT_FALSE(InBlast({300, 200, 90}, blast)) << "z counts";

    EXPECT_FALSE(Touches({324, 200, 0}, 16, {300, 200, 0}, 8)) << "exactly the two radii";
    EXPECT_TRUE(Touches({323, 200, 0}, 16, {300, 200, 0}, 8));
}

TEST(StoneMineRules, EachKindFallsByTheTuningOfItsSize) {
    OMiniGameIni::sStonemine tuning;
    tuning.Whiterock_15_SpeedY = 1.1f;
    tuning.Whiterock_15_Gravity = 0.11f;
    tuning.Rock_15_SpeedX = 2.6f;
    tuning.Rock_15_SpinSpeed = 8;
    tuning.Rock_15_SpeedY = 1.4f;
    tuning.Rock_15_Gravity = 0.28f;
    tuning.Rock_5_SpeedY = 1.8f;

    // Kind 2 takes the Whiterock_15 fall speed and gravity but the Rock_15 sideways speed and
    // spin, and leaves a trail. Kinds 6, 10 and 14 use Rock_15 throughout, without a trail. Kind
    // 4's untuned gravity falls back to 0.2. Kinds 16, 24, 25, 28, 40 and -1 get the built-in 3.4,
    // 1.8, 0.2 and 14, and no trail.
    const sStoneFall white = StoneFallOf(2, tuning);
    EXPECT_FLOAT_EQ(white.speedY, 1.1f);
    EXPECT_FLOAT_EQ(white.gravity, 0.11f);
    EXPECT_FLOAT_EQ(white.speedX, 2.6f) << "the rocks' sideways speed";
    EXPECT_FLOAT_EQ(white.spin, 8);
    EXPECT_TRUE(white.trail);

    for (int kind : {6, 10, 14}) {
        const sStoneFall rock = StoneFallOf(kind, tuning);
        EXPECT_FLOAT_EQ(rock.speedY, 1.4f) << kind;
        EXPECT_FLOAT_EQ(rock.gravity, 0.28f) << kind;
        EXPECT_FLOAT_EQ(rock.speedX, 2.6f) << kind;
        EXPECT_FALSE(rock.trail) << kind;
    }
    EXPECT_FLOAT_EQ(StoneFallOf(4, tuning).speedY, 1.8f);
    EXPECT_FLOAT_EQ(StoneFallOf(4, tuning).gravity, 0.2f) << "an untuned gravity: the built-in";
    for (int kind : {16, 24, 25, 28, 40, -1}) {
        const sStoneFall other = StoneFallOf(kind, tuning);
        EXPECT_FLOAT_EQ(other.speedX, 3.4f) << kind;
        EXPECT_FLOAT_EQ(other.speedY, 1.8f) << kind;
        EXPECT_FLOAT_EQ(other.gravity, 0.2f) << kind;
        EXPECT_FLOAT_EQ(other.spin, 14) << kind;
        EXPECT_FALSE(other.trail) << kind;
    }
}

TEST(StoneMineRules, AFallSpeedOrGravityThatBringsNothingDownTakesTheBuiltInOne) {
    // Every fall speed and gravity of the tuning at one value; sideways speed 2 and spin 9.
    const auto tuned = [](float fall) {
        OMiniGameIni::sStonemine t;
        for (float* value :
             {&t.Whiterock_5_SpeedY, &t.Whiterock_10_SpeedY, &t.Whiterock_15_SpeedY,
              &t.Whiterock_20_SpeedY, &t.Whiterock_5_Gravity, &t.Whiterock_10_Gravity,
              &t.Whiterock_15_Gravity, &t.Whiterock_20_Gravity, &t.Rock_5_SpeedY, &t.Rock_10_SpeedY,
              &t.Rock_15_SpeedY, &t.Rock_20_SpeedY, &t.Rock_5_Gravity, &t.Rock_10_Gravity,
              &t.Rock_15_Gravity, &t.Rock_20_Gravity})
            *value = fall;
        for (float* value :
             {&t.Rock_5_SpeedX, &t.Rock_10_SpeedX, &t.Rock_15_SpeedX, &t.Rock_20_SpeedX})
            *value = 2;
        for (float* value : {&t.Rock_5_SpinSpeed, &t.Rock_10_SpinSpeed, &t.Rock_15_SpinSpeed,
                             &t.Rock_20_SpinSpeed})
            *value = 9;
        return t;
    };
    const struct {
        const char* name;
        float tuning, speedY, gravity;
    } cases[] = {
        {"missing (0)", 0, 1.8f, 0.2f},
        {"negative", -1.5f, 1.8f, 0.2f},
        {"the least the file can say", 0.001f, 0.001f, 0.001f},
        {"tuned", 2.5f, 2.5f, 2.5f},
    };
    // For every kind up to STONE_ROCK_LAST, a zero or negative fall speed or gravity is replaced
    // by the built-in 1.8 or 0.2. Any positive value, down to 0.001, is kept; sideways speed and
    // spin are taken as set.
    for (const auto& c : cases) {
        const OMiniGameIni::sStonemine tuning = tuned(c.tuning);
        for (int kind = 0; kind <= STONE_ROCK_LAST; kind++) {
            const sStoneFall fall = StoneFallOf(kind, tuning);
            EXPECT_FLOAT_EQ(fall.speedY, c.speedY) << c.name << ", kind " << kind;
            EXPECT_FLOAT_EQ(fall.gravity, c.gravity) << c.name << ", kind " << kind;
            EXPECT_FLOAT_EQ(fall.speedX, 2) << c.name << ", kind " << kind;
            EXPECT_FLOAT_EQ(fall.spin, 9) << c.name << ", kind " << kind;
        }
    }
}

TEST(StoneMineRules, WhatEachKindDoesAtTheCart) {
    // Kinds 0 and 3 are white rocks. Kinds 5, 7, 11 and 15 damage the cart, while 4, 8 and 12
    // pass. Kinds 16 and 24 are gems, and 25 to 28 change the speed or repair. The brick kind 29
    // and the unknown -1 pass.
    const std::pair<int, eStoneCatch> cases[] = {
        {0, CATCH_WHITE_ROCK}, {3, CATCH_WHITE_ROCK}, {4, CATCH_PASSES},       {5, CATCH_DAMAGES},
        {7, CATCH_DAMAGES},    {8, CATCH_PASSES},     {11, CATCH_DAMAGES},     {12, CATCH_PASSES},
        {15, CATCH_DAMAGES},   {16, CATCH_GEM},       {24, CATCH_GEM},         {25, CATCH_SPEED_2X},
        {26, CATCH_SPEED_3X},  {27, CATCH_REPAIR},    {28, CATCH_SPEED_RESET}, {29, CATCH_PASSES},
        {-1, CATCH_PASSES},
    };
    for (const auto& [kind, result] : cases)
        EXPECT_EQ(StoneCatchOf(kind), result) << kind;
}

} // namespace
