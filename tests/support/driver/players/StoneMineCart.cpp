/*
 * Follows each falling stone and the flying ball step by step to choose the cart's spot. FallTo
 * and BallMeetsCartAt give where a path meets a line, and StoneMineCart takes a caught stone
 * first, then the ball, then a launch under a lodged stone, else keeps the cart where it is.
 */
#include "StoneMineCart.h"

#include "OMiniGameBG.h"

#include <algorithm>

namespace {

// With low above high this returns low.
float Clamp(float x, float low, float high) {
    return std::max(low, std::min(x, high));
}

} // namespace

std::optional<sMineArrival> FallTo(const sMineFalling& stone, float line, float screenWidth,
                                   int maxSteps) {
    pos2 at = stone.at, speed = stone.speed;
    // The test comes before the step, so a stone already below line arrives at step 0 at its own
    // x.
    for (int step = 0; step <= maxSteps; step++) {
        if (at.y > line)
            return sMineArrival{step, at.x};
        FallStep(speed.x, speed.y, stone.gravity, at.x - stone.pivotX, stone.width, screenWidth);
        at = pos2{at.x + speed.x, at.y + speed.y};
    }
    return std::nullopt;
}

std::optional<float> BallMeetsCartAt(const sMineFalling& ball, float leftWall, float rightWall,
                                     float meetY, int maxSteps) {
    // A rising or level ball, or a NaN speed, gives nothing.
    if (!(ball.speed.y > 0))
        return std::nullopt;
    pos2 at = ball.at, speed = ball.speed;
    for (int step = 0; step <= maxSteps; step++) {
        // The speed turns only while heading outward, so a ball past a wall is not flipped back
        // and forth each step.
        if ((at.x <= leftWall && speed.x < 0) || (at.x >= rightWall && speed.x > 0))
            speed.x = -speed.x;
        if (at.y >= meetY)
            return at.x;
        at = pos2{at.x + speed.x, at.y + speed.y};
    }
    return std::nullopt;
}

sCartChoice StoneMineCart(const sMineScene& scene) {
    // The max keeps the clamp's range valid when cartRight lies left of cartLeft.
    const float left = scene.cartLeft, right = std::max(scene.cartLeft, scene.cartRight);
    // The stone worth catching that comes down first (the leftmost of equals).
    std::optional<sMineArrival> first;
    for (const sMineFalling& stone : scene.wanted) {
        const auto arrival = FallTo(stone, scene.cartTop, scene.screenWidth);
        if (arrival && (!first || arrival->steps < first->steps ||
                        (arrival->steps == first->steps && arrival->x < first->x)))
            first = arrival;
    }
    if (first)
        return {Clamp(first->x, left, right), false};
    if (scene.ballFlying) {
        const auto meet =
            BallMeetsCartAt(*scene.ballFlying, scene.leftWall, scene.rightWall, scene.ballMeetY);
        return {meet ? Clamp(*meet, left, right) : scene.cartX, false};
    }
    // With the ball on the cart: the lowest lodged stone the cart can stand under (the leftmost
    // of equals), whose column the ball flies up.
    const pos2* target = nullptr;
    for (const pos2& stone : scene.lodged) {
        if (stone.x < left || stone.x > right)
            continue;
        if (!target || stone.y > target->y || (stone.y == target->y && stone.x < target->x))
            target = &stone;
    }
    // A lodged target counts only with the ball on the cart; otherwise the cart stays put.
    if (scene.ballOnCart && target)
        return {target->x, true};
    return {scene.cartX, false};
}
