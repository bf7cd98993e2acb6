/*
 * Reads unit prototypes from their ini keys and steps unit instances once per Render. A unit's
 * animation passes through the prototype's frames, counting passes down from LifeTime, while the
 * unit spins, moves by its speeds or follows a curve set by StartSpline. The frame helpers change
 * Frame directly, and the next Render draws from there.
 */
#include "OMiniGameUnit.h"

#include "OIniReader.h"
#include "SafeInt.h"

OEntity* OMiniGameUnitProto::CreateInstance() {
    return new OMiniGameUnit;
}

void OMiniGameUnitProto::ReadKeys(OIniReader* ini) {
    MoveSpeed = ini->GetFloat("Driver", "MoveSpeed", 0);
    Size = int(ini->getValue("Base", "Size", 0));
    LifeTime = int(ini->getValue("Base", "LifeTime", 0));
    MatchID = int(ini->getValue("Base", "MatchID", 0));
    Quantity = int(ini->getValue("Base", "Quantity", 0));
}

void OMiniGameUnit::Create(const OEntityDesc* desc, IWorld* inWorld) {
    int extraWord = 0; // a unit keeps none
    proto = BeginAs<OMiniGameUnitProto>(desc, inWorld, extraWord);
    if (proto)
        Loops = proto->LifeTime;
}

void OMiniGameUnit::DrawFrame(pos2 origin, float frame) {
    // Only called from Render after the frame count was found non-zero, which also means proto is
    // set.
    proto->frames.sprites[FrameIndex(frame, FrameCount())]->BlitAlphaRectFxF(origin, Angle, 1, 1,
                                                                             false, false, 0, 0);
}

void OMiniGameUnit::Render() {
    const size_t count = FrameCount();
    if (frozen || count == 0)
        return;
    const pos2 origin = DrawOrigin();
    if (Paused) {
        DrawFrame(origin, Frame);
        return;
    }
    // Frame only passes the count while playing, at FrameStep per step, so 5 frames at 0.2 take 25
    // steps per pass. With LifeTime 2, the end of the second pass stops the animation; 0 never
    // counts down.
    if (Frame >= float(count)) {
        // A pass has ended.
        if (Loops > 0 && --Loops == 0)
            AnimState = ANIM_STOPPED;
        Frame = 0;
    }

    // The spin is kept before it may be cleared, so a unit on a curve can get it back below.
    const float spin = SpinSpeed;
    Angle += SpinSpeed;
    if (!SpinOnce) {
        // A spin lasts one step unless the world sets it again.
        SpinSpeed = 0;
        if (Angle > 360 || Angle < -360)
            Angle = 0;
    } else if (Angle == 0 || Angle > 360 || Angle < -360) {
        Angle = 0;
        SpinSpeed = 0;
        SpinOnce = false;
    }
    DrawFrame(origin, Frame);

    if (AnimState == ANIM_SPLINE) {
        // A unit on a curve keeps spinning.
        SpinSpeed = spin;
        if (Spline.step != 0) {
            Spline.t += Spline.step;
            if (Spline.t >= 1) {
                AnimState = ANIM_STOPPED;
                Finished = true;
                return;
            }
            const pos2 point = Spline.Advance(Spline.t);
            position.x = point.x;
            position.y = point.y;
        }
    }
    // Speeds apply on a curve too, after its point is set, so a non-zero speed shifts the unit off
    // the curve's point.
    position.x += SpeedX + ExtraSpeedX;
    position.y += SpeedY + ExtraSpeedY;
    // A unit thrown downwards has left the screen.
    if (ExtraSpeedY != 0 && origin.y >= 600)
        Finished = true;
    // Frame advances after drawing, so each step shows the frame from before its own advance.
    if (AnimState == ANIM_PLAYING)
        Frame += FrameStep;
}

void OMiniGameUnit::StartAnimation() {
    AnimState = ANIM_PLAYING;
    Loops = proto ? proto->LifeTime : 0;
}

void OMiniGameUnit::StopAnimation() {
    AnimState = ANIM_STOPPED;
    Frame = 0;
}

bool OMiniGameUnit::NextAnimationFrame() {
    // With 4 frames, Frame 2.6 can move to 3.6, which still shows frame 3, but 3.0 cannot move.
    if (Frame + 1 >= float(FrameCount()))
        return false;
    Frame += 1;
    return true;
}

bool OMiniGameUnit::PrevAnimationFrame() {
    if (Frame < 1)
        return false;
    Frame -= 1;
    return true;
}

void OMiniGameUnit::SetAnimationFrame(unsigned n) {
    // An n outside the list is ignored, and Frame keeps its value.
    if (n < FrameCount())
        Frame = float(n);
}

void OMiniGameUnit::StartSpline(const sSplineMove* move) {
    if (!move)
        return;
    Spline = *move;
    // The move's own start is replaced by the unit's position, so only its end, its control points
    // and its step come from move.
    Spline.startX = Spline.currentX = SafeInt(position.x);
    Spline.startY = Spline.currentY = SafeInt(position.y);
    Spline.t = 0;
    // The copy's particle and effect ids are reset to -1 and not taken from move.
    Spline.particle = -1;
    Spline.effectId = -1;
    AnimState = ANIM_SPLINE;
    DrawPass = true;
}
