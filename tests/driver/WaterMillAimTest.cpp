#include "WaterMillAim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

namespace {

// The sample water mill: the ready ball at (400, 572) under the arrow turning about (400, 520),
// balls 50 pixels wide, the walls at 180 and 618.
sAimScene Scene(std::vector<sAimBall> resting) {
    sAimScene scene{};
    scene.shot = {400, 572};
    scene.pivot = {400, 520};
    scene.reach = 45;
    scene.radius = 25;
    scene.leftWall = 180;
    scene.rightWall = 618;
    scene.push = 35;
    scene.lift = 5;
    scene.limit = 75;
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
