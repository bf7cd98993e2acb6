// The water mill's player: in play, once a ball is ready on the catapult, it aims at a resting
// ball of the ready ball's colour that the shot reaches first (one beside others of its colour
// when it can), or straight up when none is in reach, and clicks there: the move aims the
// arrow, the press shoots. Reading: `well`, the well's level.

#include "MiniGamePlayers.h"
#include "OWaterMillGame.h"
#include "WaterMillAim.h"
#include "WaterMillShot.h"

#include <optional>
#include <string>

namespace {

// The catapult's push along the arrow and its extra upward push; a flying ball touches a
// resting one when their centres are nearer than its width less the margin.
constexpr float SHOT_PUSH = 35, SHOT_LIFT = 5, TOUCH_MARGIN = 5;
// How far above the arrow's pivot a shot straight up is aimed.
constexpr float STRAIGHT_UP = 300;

} // namespace

std::optional<PlayerGesture> PlayWaterMill(OMiniGame& game) {
    auto* mill = dynamic_cast<OWaterMillGame*>(&game);
    if (!mill || !mill->logic)
        return std::nullopt;
    OWaterMillGameLogic& logic = mill->GameLogic();
    OWaterMillWorld* world = logic.world.get();
    if (!world || logic.state != OWaterMillGameLogic::STATE_PLAY ||
        logic.ShotState != OWaterMillGameLogic::SHOT_READY || world->IsPaused())
        return std::nullopt;
    OMiniGameBG* ready = world->First<OMiniGameBG>(world->balls, [](OMiniGameBG* ball) {
        return !ball->frozen && ball->proto && ball->TravelState == OWaterMillWorld::BALL_READY;
    });
    OMiniGameAnimBG* arrow = world->First<OMiniGameAnimBG>(
        world->arrows, [](OMiniGameAnimBG* a) { return !a->frozen && a->proto; });
    if (!ready || !arrow)
        return std::nullopt;
    const float width = float(ready->proto->picture.GetWidth());
    const pos2 pivot = ready->proto->Pivot;
    sAimScene scene{};
    scene.shot = {ready->position.x, ready->position.y};
    scene.pivot = {arrow->position.x + float(arrow->proto->picture.GetWidth()) / 2,
                   arrow->position.y + float(arrow->proto->picture.GetHeight()) / 2};
    scene.reach = width - TOUCH_MARGIN;
    scene.ballPivotX = pivot.x;
    scene.lines = BallLines;
    scene.push = SHOT_PUSH;
    scene.lift = SHOT_LIFT;
    scene.limitLeft = float(arrow->proto->LimitLeft);
    scene.limitRight = float(arrow->proto->LimitRight);
    // The balls where the grid holds them (a new line may still be sliding in).
    for (int line = 0; line < WATERMILL_LINES; line++) {
        for (int cell = 0; cell < WATERMILL_CELLS; cell++) {
            const sBallCell& c = BallLines[size_t(line)].Cells[size_t(cell)];
            if (c.Ball < 0 || c.Colour < 0 || c.Colour >= WATER_BALL_COLOURS)
                continue;
            const sCellPos place{line, cell};
            scene.resting.push_back(
                {{CellBallX(BallLines, place, pivot.x), CellBallY(place, pivot.y)}, c.Colour});
        }
    }
    // With no ball of its colour in reach, the ball goes straight up.
    const pos2 aim = WaterMillAim(scene, ready->proto->MatchID)
                         .value_or(pos2{scene.pivot.x, scene.pivot.y - STRAIGHT_UP});
    return PlayerGesture{PlayerGesture::Click, OnWindow(game, aim), {}};
}

std::optional<std::string> ReadWaterMill(OMiniGame& game, std::string_view name) {
    auto* mill = dynamic_cast<OWaterMillGame*>(&game);
    if (!mill || !mill->logic || !mill->GameLogic().world)
        return std::nullopt;
    // The well's level inside the game (0 to 100): the kingdom's Water takes it only when it
    // changes, and mission 2 sets the kingdom's back to 100 at every step.
    if (name == "well")
        return std::to_string(mill->GameLogic().world->WaterLevel);
    return std::nullopt;
}
