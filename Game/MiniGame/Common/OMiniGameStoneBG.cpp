/*
 * Builds saw-mill stone entities and steps each once per Render. A free stone is drawn, falls
 * while both Gravity and SpeedY are non-zero, with SpeedX easing toward 0, and fades by
 * BlendSpeed. StartMoveStone puts it on a curve made by StoneCurve from its current position, and
 * the curve's end returns it to the free state.
 */
#include "OMiniGameStoneBG.h"

#include "OIniReader.h"
#include "SafeInt.h"

#include <algorithm>

sSplineMove StoneCurve(pos3 from, int x, int y) {
    sSplineMove move = NoSplineMove();
    const int x0 = SafeInt(from.x), y0 = SafeInt(from.y);
    move.startX = move.currentX = x0;
    move.startY = move.currentY = y0;
    move.endX = x;
    move.endY = y;
    move.ctrl1X = SafeInt(double(x0) + 50);
    move.ctrl1Y = SafeInt(double(y0) + 50);
    // Both coordinates of the second control point come from x0.
    move.ctrl2X = move.ctrl2Y = SafeInt(double(x0) + 100);
    move.t = 0;
    move.step = 0.0275f;
    return move;
}

OEntity* OMiniGameStoneBGProto::CreateInstance() {
    return new OMiniGameStoneBG;
}

void OMiniGameStoneBG::Create(const OEntityDesc* desc, IWorld* inWorld) {
    proto = BeginAs<OMiniGameStoneBGProto>(desc, inWorld, CreateParam);
    if (!proto)
        return;
    SpeedX = proto->ScrollSpeedX;
}

void OMiniGameStoneBG::Render() {
    // Cleared at every step, so Finished describes only this step.
    Finished = false;
    if (!proto || !proto->picture.IsValid() || frozen)
        return;
    const pos2 origin = DrawOrigin();
    if (MoveState == STONE_FREE) {
        proto->picture.BlitAlphaRectFxF(origin, 0, 1, Alpha, false, false, 0, 0);
        if (Paused)
            return;
        if (SpeedY != 0 && Gravity != 0) {
            SpeedY += Gravity;
            // SpeedX moves 0.1 toward 0 per step without crossing it: 0.25 becomes 0.15, then
            // 0.05, then 0.
            SpeedX = SpeedX > 0 ? std::max(SpeedX - 0.1f, 0.0f) : std::min(SpeedX + 0.1f, 0.0f);
            position.x += SpeedX;
            position.y += SpeedY + Gravity;
        }
        // A negative BlendSpeed fades the stone, and Finished is set once Alpha reaches 0 or less.
        Alpha += BlendSpeed;
        if (Alpha > 1)
            Alpha = 1;
        else if (Alpha <= 0)
            Finished = true;
    } else {
        if (!Paused)
            Spline.t += Spline.step;
        // Checked after t advances, so the step that reaches 1 ends the curve without drawing; at
        // 0.0275 per step that is the 37th, since 36 steps give 0.99.
        if (Spline.t >= 1) {
            MoveState = STONE_FREE;
            Finished = true;
        } else {
            const pos2 point = Spline.Advance(Spline.t);
            position.x = point.x;
            position.y = point.y;
            proto->picture.BlitAlphaRectFxF(origin, 0, 1, Alpha, false, false, 0, 0);
        }
        if (Paused)
            return;
    }
    // The counter only runs down from above 0, so 0 stays unlimited. A paused stone returns
    // earlier and does not age.
    if (LifeCounter > 0 && --LifeCounter == 0)
        Finished = true;
}

void OMiniGameStoneBG::StartMoveStone(int x, int y) {
    // The curve starts from wherever the stone is now.
    Spline = StoneCurve(position, x, y);
    Alpha = 1;
    Moving = true;
    MoveState = STONE_ON_CURVE;
}
