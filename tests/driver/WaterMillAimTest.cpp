#include "WaterMillAim.h"
#include "WaterMillShot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

namespace {

// The sample water mill: the ready ball at (400, 572) under the arrow turning about (400, 520),
// balls 50 pixels wide (their pivot at 25) between the walls at 180 and 618, an empty grid.
sAimScene Scene(std::vector<sAimBall> resting) {
    sAimScene scene{};
    scene.shot = {400, 572};
    scene.pivot = {400, 520};
    scene.reach = 45;
    scene.ballPivotX = 25;
    scene.push = 35;
    scene.lift = 5;
    scene.limitLeft = 75;
    scene.limitRight = -75;
    scene.resting = std::move(resting);
    return scene;
}

// The arrow's angle for an aim point, as the arrow turns towards it.
float Degrees(const sAimScene& scene, pos2 aim) {
    return float(std::atan2(scene.pivot.x - aim.x, scene.pivot.y - aim.y) * 180 / std::numbers::pi);
}

} // namespace

TEST(WaterMillAimTest, FollowsTheShotToTheFirstBallItTouches) {
    struct {
        const char* name;
        float degrees;
        std::vector<sAimBall> balls;
        std::optional<size_t> expected;
    } cases[] = {
        {"straight up", 0, {{{400, 300}, 1}}, 0},
        {"the nearer of two in its way", 0, {{{400, 300}, 1}, {{400, 450}, 2}}, 1},
        {"40 pixels aside is touched", 0, {{{440, 300}, 1}}, 0},
        {"60 pixels aside is passed", 0, {{{460, 300}, 1}}, std::nullopt},
        {"to the right, lifted", -30, {{{540, 300}, 1}}, 0},
        {"the lift bends the shot towards the ball", -45, {{{520, 380}, 1}}, 0},
        {"past the wall", 70, {{{100, 480}, 1}}, std::nullopt},
        {"nothing in the way", 0, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirstTouched(Scene(c.balls), c.degrees), c.expected);
    }
}

TEST(WaterMillAimTest, AimsAtABallOfTheColourThatTheShotReaches) {
    struct {
        const char* name;
        std::vector<sAimBall> balls;
        int colour;
        std::optional<size_t> touched; // the ball the aim's shot touches first
    } cases[] = {
        {"one ball above", {{{400, 300}, 2}}, 2, 0},
        {"none of the colour", {{{400, 300}, 2}}, 3, std::nullopt},
        {"hidden behind another colour", {{{400, 200}, 2}, {{400, 350}, 3}}, 2, std::nullopt},
        {"around another colour", {{{300, 200}, 2}, {{400, 350}, 3}}, 2, 0},
        {"the one beside its colour",
         {{{250, 200}, 1}, {{350, 100}, 4}, {{520, 200}, 1}, {{570, 200}, 1}},
         1,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const sAimScene scene = Scene(c.balls);
        const auto aim = WaterMillAim(scene, c.colour);
        ASSERT_EQ(aim.has_value(), c.touched.has_value());
        if (!aim)
            continue;
        EXPECT_LT(aim->y, scene.pivot.y);
        EXPECT_EQ(FirstTouched(scene, Degrees(scene, *aim)), c.touched);
    }
}

TEST(WaterMillAimTest, TheGridsWallsAreTheGames) {
    // A small ball shot straight up at x 607 passes the right wall (its edge at 612); through a
    // shifted line it flies past that line's end and turns back before the ball above.
    sAimScene scene = Scene({{{607, 100}, 1}});
    scene.shot = {607, 572};
    scene.ballPivotX = 5;
    scene.lift = 0;
    EXPECT_EQ(FirstTouched(scene, 0), 0u);
    scene.lines[10].Offset = WATERMILL_SHIFTED;
    EXPECT_EQ(FirstTouched(scene, 0), std::nullopt);
    // In the top line the walls no longer count: a ball flying there over the wall's line still
    // reaches the ball beside it.
    sAimScene top = Scene({{{614, 5}, 1}});
    top.shot = {614, 40};
    top.ballPivotX = 5;
    top.lift = 0;
    EXPECT_EQ(FirstTouched(top, 0), 0u);
}

TEST(WaterMillAimTest, AimsOnlyWhereTheArrowTurns) {
    // One ball up to the left (about 30 degrees), one up to the right.
    const std::vector<sAimBall> left = {{{230, 220}, 1}}, right = {{{570, 220}, 1}};
    struct {
        const char* name;
        float limitLeft, limitRight;
        std::vector<sAimBall> balls;
        bool found;
    } cases[] = {
        {"within both limits", 45, -45, left, true},
        {"beyond the left limit", 10, -75, left, false},
        {"the right side still open", 10, -75, right, true},
        {"limits past a quarter turn", 100000, -100000, left, true},
        {"limits the wrong way round", -10, 10, left, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sAimScene scene = Scene(c.balls);
        scene.limitLeft = c.limitLeft;
        scene.limitRight = c.limitRight;
        const auto aim = WaterMillAim(scene, 1);
        ASSERT_EQ(aim.has_value(), c.found);
        if (!aim)
            continue;
        // The arrow takes the aim's angle as it stands: within its limits.
        const float degrees = Degrees(scene, *aim);
        EXPECT_NEAR(ArrowAngleWithin(degrees, scene.limitLeft, scene.limitRight), degrees, 0.01f);
        EXPECT_EQ(FirstTouched(scene, degrees), 0u);
    }
}
