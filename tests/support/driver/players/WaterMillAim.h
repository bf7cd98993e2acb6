#pragma once
// The water mill player's aim, a pure function of where the balls stand: the point to aim the
// arrow at so that the shot's straight flight first touches a resting ball of the colour it
// carries. The walls are the game's own (ShotHitsWall), and only angles the arrow takes are
// tried.

#include "WaterMillGrid.h"
#include "pos2.h"

#include <optional>
#include <vector>

struct sAimBall {
    pos2 at; // the ball's centre
    int colour;
};

struct sAimScene {
    pos2 shot;        // the ready ball's centre
    pos2 pivot;       // the arrow's turning point
    float reach;      // a flying ball touches a resting one nearer than this
    float ballPivotX; // the flying ball's pivot from its left edge
    sBallLines lines; // the grid: the walls turn the ball back, and so do shifted lines' ends
    float push, lift; // the catapult's push along the arrow and its extra upward push
    // The arrow's turning angles in degrees (0 up, positive to the left): an aim beyond one
    // leaves the arrow there.
    float limitLeft, limitRight;
    std::vector<sAimBall> resting;
};

// The flight of a shot along the arrow at degrees (0 up, negative to the right): the index in
// scene.resting of the first ball it touches, or nothing when it meets a wall (or nothing at all)
// first.
std::optional<size_t> FirstTouched(const sAimScene& scene, float degrees);

// A point to aim at, in the arrow's reach, whose shot first touches a ball of colour; of these
// the one whose touched ball has the most neighbours of its colour (a group is then made), the
// leftmost aim of equals. Nothing when no aim reaches a ball of the colour.
std::optional<pos2> WaterMillAim(const sAimScene& scene, int colour);
