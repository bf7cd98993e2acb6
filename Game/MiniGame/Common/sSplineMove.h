#pragma once
// One motion along a cubic Bezier curve: the curve effects run particles along it, and the
// mini-game units and stones move themselves along it. B(t) = (1-t)^3 start + 3(1-t)^2 t ctrl1
// + 3(1-t) t^2 ctrl2 + t^3 end, computed in double precision; the current point keeps it cut to
// whole pixels.

#include "eParticleGroup.h"
#include "pos2.h"

struct sSplineMove {
    int startX = 0, startY = 0;
    int endX = 0, endY = 0;
    int ctrl1X = 0, ctrl1Y = 0;
    int ctrl2X = 0, ctrl2Y = 0;
    int currentX = 0, currentY = 0; // the last point computed
    float t = 0;                    // the curve parameter, from 0
    float step = 0;                 // added to t at every step
    int particle = -1;              // the particle an effect moves; -1 none
    eParticleGroup group = PARTICLE_GROUP_MINIGAME_1;
    int effectId = -1; // the effect that started it

    // The curve's point at t, also kept as the current point.
    pos2 Advance(float at);
};

// The record of an entity that is on no curve: every point -1, t -1, no step.
sSplineMove NoSplineMove();
