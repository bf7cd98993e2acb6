/*
 * Drives a gold stone each step in one of three modes chosen by Clipped and FallTargetY: flying
 * out along its curve, falling into the board, or sitting on the board, where DrawOnTorus wraps it
 * across the edges. The speed is added on every step, and the extra drift is added only in the
 * first two modes while the first frame shows. StartMoveStone switches a stone to the curve mode,
 * and SetPlayFieldCut gives the board rectangle the other two modes clip against.
 */
#include "OMiniGameGoldStone.h"

#include "OIniReader.h"
#include "SafeInt.h"

#include <algorithm>

OEntity* OMiniGameGoldStoneProto::CreateInstance() {
    return new OMiniGameGoldStone;
}

void OMiniGameGoldStone::Create(const OEntityDesc* desc, IWorld* inWorld) {
    proto = BeginAs<OMiniGameGoldStoneProto>(desc, inWorld, CreateParam);
    if (!proto)
        return;
}

void OMiniGameGoldStone::Render() {
    if (!proto || frozen)
        return;
    // The speed moves the stone also while it is paused.
    position.x += SpeedX;
    position.y += SpeedY;
    const size_t count = proto->frames.sprites.size();
    if (count == 0)
        return;
    if (Frame >= float(count))
        Frame = 0;
    OSprite& frame = *proto->frames.sprites[FrameIndex(Frame, count)];
    // The curve branch draws at this place, taken before the curve moves the stone.
    const float x = position.x, y = position.y;

    if (!Clipped) {
        // On its way out, along its curve.
        if (!Paused) {
            Spline.t += Spline.step;
            if (Spline.t < 1) {
                const pos2 point = Spline.Advance(Spline.t);
                position.x = point.x;
                position.y = point.y;
            }
        }
        frame.BlitAlphaRectF({x, y}, false, false);
        if (Paused)
            return;
    } else if (FallTargetY != -1) {
        // Falling into the board from above: only the part below the board's top shows.
        const float top = float(PlayField.y1);
        // Reaching or passing the target snaps the stone to it and ends the fall. SpeedY 0 and
        // FallTargetY -1 send the next step to the board branch.
        if (position.y >= float(FallTargetY)) {
            position.y = float(FallTargetY);
            SpeedY = 0;
            FallTargetY = -1;
        }
        if (position.y > top - 69) {
            // cut is how far the stone still sits above the board's top. For example, top 100 and
            // y 80 cut 20 rows and draw the rest at y 100.
            const float cut = std::max(top - position.y, 0.0f);
            DrawCut(frame, {x, position.y + cut}, 0, cut, 0, 0);
            if (Paused)
                return;
        }
    } else {
        DrawOnTorus(frame);
        // Frames advance only in this branch and only while AnimState is 1. The early return skips
        // the drift.
        if (!Paused && AnimState == 1)
            Frame += FrameStep;
        return;
    }
    // Drift, while the first frame shows.
    if (SafeInt(Frame) == 0) {
        position.x += SpeedX + ExtraSpeedX;
        position.y += SpeedY + ExtraSpeedY;
    }
}

void OMiniGameGoldStone::DrawOnTorus(OSprite& frame) {
    const float left = float(PlayField.x1), top = float(PlayField.y1);
    const float right = float(PlayField.x2), bottom = float(PlayField.y2);
    const float width = frame.GetWidth(), height = frame.GetHeight();
    const float x = position.x, y = position.y;
    // One direction per step, left and right before top and bottom. The outer part shows at
    // the stone's place shifted by the board's size; a stone wholly outside moves there.
    if (x < left) {
        // out is how far the stone sticks past the left edge. For example, with left 0, right 500,
        // x -10 and width 40, the inner 30 pixels are drawn at 0 and the outer 10 at 490 to 500.
        const float out = left - x;
        DrawCut(frame, {left, y}, out, 0, 0, 0);
        DrawCut(frame, {right - out, y}, 0, 0, width - out, 0);
        if (width - out <= 0) {
            position.x += right - left;
            Wrapped(-1);
        }
    } else if (x + width > right) {
        DrawCut(frame, {x, y}, 0, 0, x + width - right, 0);
        if (Paused)
            return;
        // in is how much of the stone is still inside. For example, with right 500, x 480 and
        // width 40, 20 pixels are drawn at 480 and the other 20 at the left edge; a negative in
        // means the stone has passed the edge.
        const float in = right - x;
        DrawCut(frame, {left + std::max(-in, 0.0f), y}, in, 0, 0, 0);
        if (in <= 0) {
            position.x -= right - left;
            Wrapped(1);
        }
    } else if (y < top) {
        const float out = top - y;
        DrawCut(frame, {x, top}, 0, out, 0, 0);
        if (Paused)
            return;
        DrawCut(frame, {x, bottom - out}, 0, 0, 0, height - out);
        if (height - out <= 0) {
            position.y += bottom - top;
            Wrapped(-1);
        }
    } else if (y + height <= bottom) {
        // Only a stone wholly inside gets Angle, Zoom and Alpha. Alpha falls only with a negative
        // BlendSpeed, and reaching 0 marks the stone Finished.
        frame.BlitAlphaRectFxF({x, y}, Angle, Zoom, Alpha, false, false, 0, 0);
        if (Paused)
            return;
        Alpha += BlendSpeed;
        if (Alpha <= 0)
            Finished = true;
    } else {
        DrawCut(frame, {x, y}, 0, 0, 0, y + height - bottom);
        if (Paused)
            return;
        const float in = bottom - y;
        DrawCut(frame, {x, top + std::max(-in, 0.0f)}, 0, in, 0, 0);
        if (in <= 0) {
            position.y -= bottom - top;
            Wrapped(1);
        }
    }
}

void OMiniGameGoldStone::Wrapped(int direction) {
    if (WrapLine != -1)
        WrapCount += direction;
}

void OMiniGameGoldStone::StartMoveStone(int x, int y) {
    Spline = StoneCurve(position, x, y);
    Alpha = 1;
    Moving = true;
    AnimState = 1;
    Clipped = false;
}

void OMiniGameGoldStone::SetPlayFieldCut(const sRect* rect) {
    if (rect)
        PlayField = *rect;
}

void OMiniGameGoldStone::StopAnimation() {
    AnimState = 0;
    Frame = 0;
}
