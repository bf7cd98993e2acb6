/*
 * Turns positions, speeds and tuning into the mine's decisions without touching any entity.
 * Rectangle sides and the cart's x go through SafeInt. Fall tuning is read by size step, with
 * built-in values wherever the tuning does not bring a stone down.
 */
#include "StoneMineRules.h"

#include "SafeInt.h"
#include "StoneMineLevels.h"

#include <algorithm>
#include <cmath>

int CartXForMouse(float mouseX, float pivotX, float width) {
    // Example with pivot 60 and width 120: mouse 30 gives left max(-30, 0) = 0, and 0 + 120 fits
    // in 800, so x is 60; mouse 790 gives left 730, and 850 is past 800, so x is 800 - 120 + 60 =
    // 740.
    const double left = std::max(SafeInt(double(mouseX) - pivotX), 0);
    if (left + width <= STONEMINE_WIDTH)
        return SafeInt(left + pivotX);
    return SafeInt(double(STONEMINE_WIDTH) - width + pivotX);
}

sRect BallRect(float x, float y, float r) {
    return PivotRect(x, y, r, r);
}

sRect PivotRect(float x, float y, float pivotX, float pivotY) {
    return {SafeInt(double(x) - pivotX), SafeInt(double(y) - pivotY), SafeInt(double(x) + pivotX),
            SafeInt(double(y) + pivotY)};
}

float BallSpeed(float scrollSpeedY) {
    // A NaN fails the test above 0 and falls back to 8; a positive speed under 2 is raised to 2.
    const float speed = scrollSpeedY > 0 ? scrollSpeedY : BALL_USUAL_SPEED;
    return std::max(speed, BALL_MIN_SPEED);
}

bool BallHitsWall(float x, float speedX) {
    return (x <= BALL_LEFT_WALL && speedX < 0) || (x >= BALL_RIGHT_WALL && speedX > 0);
}

bool CartMeetsBall(const sRect& ball, const sRect& body, float reach) {
    // The ball's bottom must be at or below the body's top and at most reach below it, so a ball
    // already more than one step past the top is not caught.
    return ball.x1 < body.x2 && ball.x2 > body.x1 && body.y1 <= ball.y2 &&
           double(ball.y2) <= double(body.y1) + reach;
}

float CartBounceSpeedX(float d, float speedX) {
    // The isnan check keeps NaN out of clamp. A move within 0.01 counts as standing still and only
    // turns the sideways speed; otherwise the move replaces it, so d 20 gives 12 and d -3 gives
    // -3.
    if (std::isnan(d) || std::fabs(d) <= 0.01f)
        return -speedX;
    return std::clamp(d, -CART_BOUNCE_MAX_SPEED, CART_BOUNCE_MAX_SPEED);
}

eBrickBounce BrickBounce(const sRect& ball, const sRect& brick, float ballX, float speedX,
                         float speedY) {
    if (!Excise(ball, brick))
        return BRICK_NO_HIT;
    const int T = ball.y1, B = ball.y2;
    const int KL = brick.x1, KT = brick.y1, KR = brick.x2, KB = brick.y2;
    // Coming down, a ball whose bottom is above the brick's bottom turns vertically. Otherwise
    // only a ball moving left whose centre is at or past the brick's right edge turns sideways.
    if (speedY > 0) {
        if (B < KB)
            return BRICK_TURN_Y;
        if (speedX >= 0 || (B == KB && KT < T))
            return BRICK_NO_HIT;
        return ballX >= float(KR) ? BRICK_TURN_X : BRICK_NO_HIT;
    }
    // Going up or level, a ball moving left always turns vertically. Moving right, it turns
    // vertically when its top is below the brick's top (T 105 against KT 100), and turns sideways
    // only when its centre is at or left of the brick's left edge.
    if (speedX < 0)
        return BRICK_TURN_Y;
    if (T > KT)
        return BRICK_TURN_Y;
    if (T == KT && B < KB)
        return BRICK_NO_HIT;
    return float(KL) >= ballX ? BRICK_TURN_X : BRICK_NO_HIT;
}

namespace {

double DistanceSquared(const pos3& a, const pos3& b) {
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// A fall speed or gravity from the tuning, or the built-in one where the tuning has none that
// brings the stone down (a missing key reads 0): a stone "falling" without moving would keep its
// level from ever ending.
float Downwards(float tuned, float builtIn) {
    return tuned > 0 ? tuned : builtIn;
}

} // namespace

bool InBlast(const pos3& stone, const pos3& blast) {
    // Squared distances avoid a square root, and z counts too: a stone 60 across and 60 up gives
    // 7200, under 8100, so it falls.
    return DistanceSquared(stone, blast) < BLAST_REACH_SQUARED;
}

bool Touches(const pos3& stone, float stoneRadius, const pos3& ball, float ballRadius) {
    const double reach = double(stoneRadius) + ballRadius;
    // The test is strict, so radii 10 and 8 at a distance of exactly 18 do not touch.
    return reach * reach > DistanceSquared(stone, ball);
}

sStoneFall StoneFallOf(int kind, const OMiniGameIni::sStonemine& t) {
    sStoneFall fall;
    // Gems, bonuses, bricks and out-of-range kinds keep every default, with no trail.
    if (kind < 0 || kind > STONE_ROCK_LAST)
        return fall;
    // s picks the size column, so kind 6, a set-2 rock, reads the size-15 tuning.
    const int s = RockSizeStep(kind);
    const float rockSpeedX[] = {t.Rock_5_SpeedX, t.Rock_10_SpeedX, t.Rock_15_SpeedX,
                                t.Rock_20_SpeedX};
    const float rockSpin[] = {t.Rock_5_SpinSpeed, t.Rock_10_SpinSpeed, t.Rock_15_SpinSpeed,
                              t.Rock_20_SpinSpeed};
    // Sideways speed and spin come from the Rock_ tuning even for white rocks, and are taken as
    // given, with no fallback.
    fall.speedX = rockSpeedX[s];
    fall.spin = rockSpin[s];
    if (kind <= STONE_WHITE_ROCK_20) {
        const float speedY[] = {t.Whiterock_5_SpeedY, t.Whiterock_10_SpeedY, t.Whiterock_15_SpeedY,
                                t.Whiterock_20_SpeedY};
        const float gravity[] = {t.Whiterock_5_Gravity, t.Whiterock_10_Gravity,
                                 t.Whiterock_15_Gravity, t.Whiterock_20_Gravity};
        // The fallback is the struct's default, so a Whiterock speed of 0 gives 1.8 and a gravity
        // of 0 gives 0.2.
        fall.speedY = Downwards(speedY[s], fall.speedY);
        fall.gravity = Downwards(gravity[s], fall.gravity);
        fall.trail = true;
    } else {
        const float speedY[] = {t.Rock_5_SpeedY, t.Rock_10_SpeedY, t.Rock_15_SpeedY,
                                t.Rock_20_SpeedY};
        const float gravity[] = {t.Rock_5_Gravity, t.Rock_10_Gravity, t.Rock_15_Gravity,
                                 t.Rock_20_Gravity};
        fall.speedY = Downwards(speedY[s], fall.speedY);
        fall.gravity = Downwards(gravity[s], fall.gravity);
    }
    return fall;
}

eStoneCatch StoneCatchOf(int kind) {
    if (kind >= 0 && kind <= STONE_WHITE_ROCK_20)
        return CATCH_WHITE_ROCK;
    // Kind 8 is step 0 and passes through the cart; kind 9 is step 1 and damages it.
    if (kind >= STONE_ROCK_FIRST && kind <= STONE_ROCK_LAST)
        return RockSizeStep(kind) == 0 ? CATCH_PASSES : CATCH_DAMAGES;
    if (IsGem(kind))
        return CATCH_GEM;
    switch (kind) {
    case STONE_BONUS_2X:
        return CATCH_SPEED_2X;
    case STONE_BONUS_3X:
        return CATCH_SPEED_3X;
    case STONE_BONUS_REPAIR:
        return CATCH_REPAIR;
    case STONE_BONUS_RESET:
        return CATCH_SPEED_RESET;
    default:
        // Bricks and any kind outside 0 to 28 pass.
        return CATCH_PASSES;
    }
}
