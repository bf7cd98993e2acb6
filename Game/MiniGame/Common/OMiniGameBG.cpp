/*
 * Runs a mini-game picture's life step by step: Render draws it in one of three ways, then, unless
 * paused, Update advances its flash, fade, turn and fall, and LiveAndMove moves it. FallStep works
 * on plain numbers passed by reference. Finished is cleared at the start of every Render, so a
 * world must read it in the step it is set.
 */
#include "OMiniGameBG.h"

#include "OIniReader.h"
#include "SafeInt.h"

#include <algorithm>

void FallStep(float& speedX, float& speedY, float gravity, float left, float width,
              float screenWidth) {
    if (speedY == 0 || gravity == 0)
        return;
    speedY += gravity;
    // speedX moves 0.1 toward 0 without crossing it: 0.25 becomes 0.15 and -0.05 becomes 0.
    speedX = speedX > 0 ? std::max(speedX - 0.1f, 0.0f) : std::min(speedX + 0.1f, 0.0f);
    if (left <= 0 || left + width >= screenWidth)
        speedX = 0;
}

OEntity* OMiniGameBGProto::CreateInstance() {
    return new OMiniGameBG;
}

void OMiniGameBGProto::ReadKeys(OIniReader* ini) {
    sPictureKeys::Read(ini);
    FlipX = ini->GetBool("Base", "FlipX");
    FlipY = ini->GetBool("Base", "FlipY");
    FlashSpeed = ini->GetFloat("Base", "FlashSpeed", 0);
    LevelY = int(ini->getValue("Base", "LevelY", 0));
    BGType = int(ini->getValue("Base", "BGType", -1));
    Capacity = int(ini->getValue("Base", "Capacity", 0));
}

void OMiniGameBG::Create(const OEntityDesc* desc, IWorld* inWorld) {
    proto = BeginAs<OMiniGameBGProto>(desc, inWorld, CreateParam);
    if (!proto)
        return;
    SpeedX = proto->ScrollSpeedX;
    FlashSpeed = proto->FlashSpeed;
}

void OMiniGameBG::Render() {
    Finished = false;
    if (!proto || !proto->picture.IsValid() || frozen)
        return;
    const pos2 origin = DrawOrigin();
    if (proto->CollectionType == COLLECTION_LOGO_FADE) {
        proto->picture.BlitAlphaRectFxF(origin, Angle, Zoom, Alpha, false, false, 0, 0);
        if (Paused)
            return;
        if (Alpha >= 1) {
            // Faded in: out again three times as fast, zooming.
            BlendSpeed *= -3;
            ZoomSpeed = proto->ZoomSpeed;
        }
        // After the flip, BlendSpeed 0.1 becomes -0.3, so a picture that took 10 steps to fade in
        // fades out in about 4.
        Alpha += BlendSpeed;
        if (Alpha <= 0)
            Finished = true;
        Zoom += ZoomSpeed;
    } else if (CutLeft != 0 || CutTop != 0) {
        // The rest of the picture stays where it is in the whole picture.
        DrawCut(proto->picture,
                {origin.x + CutPixels(CutLeft, proto->picture.GetWidth()),
                 origin.y + CutPixels(CutTop, proto->picture.GetHeight())},
                CutLeft, CutTop, 0, 0);
        // A cut picture neither fades nor turns, but it still counts down its LifeCounter and
        // moves.
        if (Paused)
            return;
    } else {
        proto->picture.BlitAlphaRectFxF(origin, Angle, 1, Alpha, proto->FlipX, proto->FlipY, 0, 0);
        if (Paused)
            return;
        Update(origin);
    }
    LiveAndMove();
}

void OMiniGameBG::Update(pos2 origin) {
    Angle += RotateSpeed;
    // FallSpeed compounds: 2 becomes 2.4, then 2.88, and so on, so a fall speeds up without limit.
    if (FallSpeed != 0)
        FallSpeed *= 1.2f;
    if (FlashSpeed != 0) {
        Alpha += FlashSpeed;
        // Alpha is clamped at the edge it passed and the flash turns back, e.g. 0.95 + 0.1 becomes
        // 1 and FlashSpeed turns to -0.1.
        if (Alpha >= 1 || Alpha <= 0) {
            Alpha = Alpha >= 1 ? 1 : 0;
            FlashSpeed = -FlashSpeed;
        }
    }
    // The fade is added after the flash. Alpha going below 0 sets Finished only when BlendSpeed is
    // not 0; a flash alone clamps at 0 first and never finishes the picture.
    Alpha += BlendSpeed;
    if (Alpha > 1) {
        Alpha = 1;
    } else if (Alpha < 0) {
        Alpha = 0;
        if (BlendSpeed != 0)
            Finished = true;
    }
    // FallStep is given the drawn left edge and 800 as the screen width.
    FallStep(SpeedX, SpeedY, Gravity, origin.x, proto->picture.GetWidth(), 800);
}

void OMiniGameBG::LiveAndMove() {
    // LifeCounter 3 finishes the picture on the third step that gets here; paused or frozen steps
    // do not count, and 0 never counts down.
    if (LifeCounter > 0 && --LifeCounter == 0)
        Finished = true;
    if (MoveEnabled != 1 || Dragged || TravelState == 1)
        return;
    position.x += SpeedX + DriftSpeedX + MoveSpeedX;
    position.y += SpeedY + FallSpeed + MoveSpeedY;
    // Once y reaches or passes StopY, it is set to StopY and the vertical move ends, e.g. y 295
    // with MoveSpeedY 10 and StopY 300 ends at 300.
    if (MoveSpeedY != 0 && position.y >= StopY) {
        position.y = StopY;
        MoveSpeedY = 0;
    }
}
