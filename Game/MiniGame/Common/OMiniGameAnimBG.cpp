/*
 * Reads an animated picture's prototype keys, starts an instance from its prototype and draws it
 * each step by the prototype's CollectionType, advancing its angle, fade or scroll. Render does
 * the drawing and then calls Move, which scrolls the window offset or the position. DrawWindow
 * serves only the scrolling-background type.
 */
#include "OMiniGameAnimBG.h"

#include "OIniReader.h"

OEntity* OMiniGameAnimBGProto::CreateInstance() {
    return new OMiniGameAnimBG;
}

void OMiniGameAnimBGProto::ReadKeys(OIniReader* ini) {
    sPictureKeys::Read(ini);
    const char* b = "Base";
    InitAngle = int(ini->getValue(b, "InitAngle", 0));
    LimitLeft = int(ini->getValue(b, "LimitLeft", 0));
    LimitRight = int(ini->getValue(b, "LimitRight", 0));
    RotateSpeed = ini->GetFloat(b, "RotateSpeed", 0);
    RotateMaxSpeed = ini->GetFloat(b, "RotateMaxSpeed", 0);
    GlyphXOffsetMax = ini->GetFloat(b, "GlyphXOffsetMax", 0);
    GlyphYOffsetMax = ini->GetFloat(b, "GlyphYOffsetMax", 0);
    Loop = ini->GetBool(b, "Loop");
}

void OMiniGameAnimBG::Create(const OEntityDesc* desc, IWorld* inWorld) {
    // BeginAs may give no prototype; the instance then keeps proto null and Render draws nothing.
    proto = BeginAs<OMiniGameAnimBGProto>(desc, inWorld, CreateParam);
    if (!proto)
        return;
    SpeedX = proto->ScrollSpeedX;
    SpeedY = proto->ScrollSpeedY;
    Angle = float(proto->InitAngle);
}

bool OMiniGameAnimBG::DrawWindow(pos2 origin) {
    OSprite& picture = proto->picture;
    // A horizontal scroll is chosen over a vertical one when both are set. With Loop, the right
    // cut is the part of the picture past the window, e.g. width 1000, window 400 and offset 100
    // give 1000 - (400 + 100) = 500; without Loop it is 0.
    if (SpeedX != 0 && proto->GlyphXOffsetMax != 0) {
        const float right =
            proto->Loop ? picture.GetWidth() - (proto->GlyphXOffsetMax + GlyphOffsetX) : 0;
        DrawCut(picture, origin, GlyphOffsetX, 0, right, 0);
        return true;
    }
    if (SpeedY != 0 && proto->GlyphYOffsetMax != 0) {
        const float bottom =
            proto->Loop ? picture.GetHeight() - (proto->GlyphYOffsetMax + GlyphOffsetY) : 0;
        DrawCut(picture, origin, 0, GlyphOffsetY, 0, bottom);
        return true;
    }
    return false;
}

void OMiniGameAnimBG::Render() {
    if (!proto || !proto->picture.IsValid())
        return;
    OSprite& picture = proto->picture;
    const pos2 origin = DrawOrigin();
    switch (proto->CollectionType) {
    case COLLECTION_LOGO_FADE:
        picture.BlitAlphaRectFxF(origin, Angle, Zoom, Alpha, false, false, 0, 0);
        if (!Paused)
            Alpha += proto->BlendSpeed;
        break;
    case COLLECTION_ANIM_BACKGROUND:
        if (!DrawWindow(origin)) {
            // Nothing to show; it moves even while paused.
            Move();
            return;
        }
        break;
    case COLLECTION_ARROW:
        if (!Paused) {
            // LimitLeft is the upper turning angle and LimitRight the lower one. With RotateSpeed
            // 2 and limits 30 and -30, Angle climbs to 30 and TurnSpeed is negated, falls to -30,
            // then is set back to RotateSpeed. TurnSpeed starts at 0, so nothing swings until the
            // world sets it.
            Angle += TurnSpeed * TurnFactor;
            if (TurnSpeed > 0 && Angle >= float(proto->LimitLeft))
                TurnSpeed = -TurnSpeed;
            else if (TurnSpeed < 0 && Angle <= float(proto->LimitRight))
                TurnSpeed = proto->RotateSpeed;
        }
        picture.BlitAlphaRectFxF(origin, Angle, 1, 1, false, false, 0, 0);
        break;
    case COLLECTION_WHEEL:
        if (!Paused)
            Angle += TurnSpeed;
        // The world sets the speed again in every step the wheel turns.
        TurnSpeed = 0;
        picture.BlitAlphaRectFxF(origin, Angle, 1, 1, false, false, 0, 0);
        break;
    default:
        picture.BlitAlphaRectF(origin, false, false);
        if (proto->Tiled)
            picture.BlitAlphaRectF({origin.x + picture.GetWidth(), origin.y}, false, false);
        break;
    }
    if (!Paused)
        Move();
}

void OMiniGameAnimBG::Move() {
    // Only MoveEnabled exactly 1 moves the picture, and Dragged stops every motion.
    if (MoveEnabled != 1 || Dragged)
        return;
    if (proto->GlyphXOffsetMax != 0) {
        GlyphOffsetX += SpeedX;
        // The offset wraps to 0 once it reaches the window size, e.g. max 400 and speed 3 take 399
        // to 402, which is reset to 0 and drops the 2 over.
        if (GlyphOffsetX >= proto->GlyphXOffsetMax)
            GlyphOffsetX = 0;
    } else if (proto->GlyphYOffsetMax != 0) {
        GlyphOffsetY += SpeedY;
        if (GlyphOffsetY >= proto->GlyphYOffsetMax)
            GlyphOffsetY = 0;
    } else {
        // A picture with no scrolling window moves itself sideways by SpeedX; SpeedY is not
        // applied here.
        position.x += SpeedX;
    }
}
