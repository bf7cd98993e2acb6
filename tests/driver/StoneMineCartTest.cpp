/*
 * Checks the stone mine cart's helpers against one sample mine: where a falling stone reaches a
 * given height, where the ball comes down to the cart after bouncing off the walls, and the cart's
 * choice of where to go and whether to shoot. Each scene starts from Mine with the cart at 400.
 * Cases then add wanted stones, the ball on the cart or in flight, and stones lodged above.
 */
#include "StoneMineCart.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// The sample mine: the body's x within 80 and 720, its top at 548, the ball turning at 10 and
// 790 and meeting the cart at 540.
sMineScene Mine() {
    // A cart at 400 stays there in every case with nothing to catch or shoot at, so 400 in an
    // expected result means "no move".
    sMineScene scene;
    scene.cartX = 400;
    scene.cartLeft = 80;
    scene.cartRight = 720;
    scene.cartTop = 548;
    scene.screenWidth = 800;
    scene.leftWall = 10;
    scene.rightWall = 790;
    scene.ballMeetY = 540;
    return scene;
}

// The last two fields are the picture's pivot offset and width; the edge case's 2 and 16 put its
// right edge at x - 2 + 16, so 8 and 16 here centre a 16-wide picture on x.
sMineFalling Stone(pos2 at, pos2 speed, float gravity = 0.2f) {
    return sMineFalling{at, speed, gravity, 8, 16};
}

} // namespace

TEST(StoneMineCartTest, FollowsAFallingStoneDownToTheLine) {
    struct {
        const char* name;
        sMineFalling stone;
        float line;
        std::optional<int> steps;
        float x;
    } cases[] = {
        // y 101.5, 103.5, 106, 109, then 112.5 below 110.
        {"straight down, faster each step", Stone({300, 100}, {0, 1}, 0.5f), 110, 5, 300},
        // Sideways 0.25, 0.15, 0.05, then still; down 2, 3, 4 ... to 104 after 13 steps.
        {"the sideways speed runs out", Stone({300, 0}, {0.35f, 1}, 1), 100, 13, 300.45f},
        {"to the left as well", Stone({300, 0}, {-0.35f, 1}, 1), 100, 13, 299.55f},
        {"stopped at the screen's side", Stone({795, 0}, {3, 1}, 1), 100, 13, 795},
        // Its picture's right edge, 784 + 16, stands on the side although its pivot is off centre.
        {"stopped by its picture's edge", sMineFalling{{786, 0}, {3, 1}, 1, 2, 16}, 100, 13, 786},
        {"already below", Stone({250, 560}, {2, 3}), 548, 0, 250},
        {"lying still", Stone({250, 300}, {0, 0}), 548, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The 800 is the screen's width. Sideways motion stops at that side, so the stone at 795
        // arrives still at 795. An empty result means the stone never gets down to the line.
        const auto arrival = FallTo(c.stone, c.line, 800);
        ASSERT_EQ(arrival.has_value(), c.steps.has_value());
        if (!arrival)
            continue;
        EXPECT_EQ(arrival->steps, *c.steps);
        EXPECT_NEAR(arrival->x, c.x, 0.01f);
    }
}

// The walls 10 and 790 and the meeting height 540 passed below match Mine. In the slanting case
// the ball needs five steps of 8 to fall from 500 to 540, so x moves 5 × 3 to 315. The right wall
// case mirrors the left one about the middle: 800 - 36 = 764.
TEST(StoneMineCartTest, FollowsTheBallDownPastTheWalls) {
    struct {
        const char* name;
        sMineFalling ball;
        std::optional<float> x;
    } cases[] = {
        {"straight down", Stone({300, 400}, {0, 8}, 0), 300},
        {"slanting", Stone({300, 500}, {3, 8}, 0), 315},
        // 16, 12, 8 (turns there), 12 ... 36 when it comes down to 540.
        {"back off the left wall", Stone({20, 500}, {-4, 4}, 0), 36},
        {"back off the right wall", Stone({780, 500}, {4, 4}, 0), 764},
        {"still rising", Stone({300, 400}, {3, -8}, 0), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BallMeetsCartAt(c.ball, 10, 790, 540), c.x);
    }
}

TEST(StoneMineCartTest, ChoosesWhereTheCartGoesAndWhenItShoots) {
    // Low starts at y 530, just above the cart's top at 548, so it arrives long before high even
    // when listed second. The two balls differ only in the sign of their upward speed.
    const sMineFalling low = Stone({500, 530}, {0, 2}), high = Stone({200, 300}, {0, 2});
    const sMineFalling ballDown = Stone({260, 450}, {0, 8}, 0);
    const sMineFalling ballUp = Stone({260, 450}, {0, -8}, 0);
    struct {
        const char* name;
        std::vector<sMineFalling> wanted;
        bool onCart;
        std::optional<sMineFalling> flying;
        std::vector<pos2> lodged;
        float x;
        bool launch;
    } cases[] = {
        {"under the stone that comes first", {high, low}, false, std::nullopt, {}, 500, false},
        {"the left one of two together",
         {Stone({600, 300}, {0, 2}), high},
         false,
         std::nullopt,
         {},
         200,
         false},
        {"within the cart's reach at the side",
         {Stone({30, 300}, {0, 2})},
         false,
         std::nullopt,
         {},
         80,
         false},
        {"stones before the ball", {high}, false, ballDown, {}, 200, false},
        {"under the ball coming down", {}, false, ballDown, {}, 260, false},
        {"still while the ball rises", {}, false, ballUp, {}, 400, false},
        {"shoots at the lowest lodged stone",
         {},
         true,
         std::nullopt,
         {{300, 150}, {520, 260}, {450, 200}},
         520,
         true},
        {"the left one of two as low", {}, true, std::nullopt, {{600, 200}, {350, 200}}, 350, true},
        {"not at a stone the cart cannot stand under",
         {},
         true,
         std::nullopt,
         {{40, 400}, {350, 200}},
         350,
         true},
        {"catches before it shoots", {high}, true, std::nullopt, {{350, 200}}, 200, false},
        {"nothing left to shoot at", {}, true, std::nullopt, {}, 400, false},
        {"no ball to shoot", {}, false, std::nullopt, {{350, 200}}, 400, false},
    };
    // The choice has the cart go to the cart's edge (80) for a stone beyond it. Stones to catch
    // come before the ball and before shooting, and it shoots at a lodged stone only when the ball
    // sits on the cart. A lodged stone at x 40, left of cartLeft, is passed over for one the cart
    // can stand under.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sMineScene scene = Mine();
        scene.wanted = c.wanted;
        scene.ballOnCart = c.onCart;
        scene.ballFlying = c.flying;
        scene.lodged = c.lodged;
        const sCartChoice choice = StoneMineCart(scene);
        // x is where the cart is sent and launch whether it shoots now. A case where it only
        // moves, as under a wanted stone, expects launch false.
        EXPECT_FLOAT_EQ(choice.x, c.x);
        EXPECT_EQ(choice.launch, c.launch);
    }
}
