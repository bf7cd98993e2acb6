/*
 * Evaluates an sSplineMove's cubic curve through KSpline, and builds the all -1 record for
 * entities on no curve.
 */
#include "sSplineMove.h"

#include "KMiscTools.h"
#include "SafeInt.h"

pos2 sSplineMove::Advance(float at) {
    KPoint point{};
    KSpline().getPoint(&point, startX, startY, endX, endY, ctrl1X, ctrl1Y, ctrl2X, ctrl2Y, at);
    // SafeInt truncates towards zero and clamps, so a NaN point stores 0, while the returned pos2
    // keeps the fraction.
    currentX = SafeInt(point.x);
    currentY = SafeInt(point.y);
    return {float(point.x), float(point.y)};
}

sSplineMove NoSplineMove() {
    sSplineMove move;
    move.startX = move.startY = move.endX = move.endY = -1;
    move.ctrl1X = move.ctrl1Y = move.ctrl2X = move.ctrl2Y = -1;
    move.currentX = move.currentY = -1;
    move.t = -1;
    move.group = eParticleGroup(-1);
    return move;
}
