/*
 * Reads the millstone keys and, each step, draws either the big stone rotated by Angle or a grain
 * slot set on its ring by Angle and labelled with CornsCounter. Angle grows by TurnSpeed on each
 * unpaused step while MoveEnabled is 1. The counter methods change only SpinCounter.
 */
#include "OMiniGameMillStone.h"

#include "OFHelper.h"
#include "OIniReader.h"

#include <climits>
#include <cmath>

OEntity* OMiniGameMillStoneProto::CreateInstance() {
    return new OMiniGameMillStone;
}

void OMiniGameMillStoneProto::ReadKeys(OIniReader* ini) {
    sSackKeys::Read(ini);
    InitAngle = int(ini->getValue("Base", "InitAngle", 0));
    RotateSpeed = ini->GetFloat("Base", "RotateSpeed", 0);
    RotateMaxSpeed = ini->GetFloat("Base", "RotateMaxSpeed", 0);
    MatchID = int(ini->getValue("Base", "MatchID", 0));
}

OMiniGameMillStone::OMiniGameMillStone() {
    kind = ENTITY_MINIGAME_MILL_STONE;
    Text.Create("0", {1, 1, 1, 1}, "mangal", 16);
}

void OMiniGameMillStone::Create(const OEntityDesc* desc, IWorld* inWorld) {
    proto = BeginAs<OMiniGameMillStoneProto>(desc, inWorld, CreateParam);
    if (!proto)
        return;
    SpeedX = proto->ScrollSpeedX;
    SpeedY = proto->ScrollSpeedY;
    Angle = float(proto->InitAngle);
}

void OMiniGameMillStone::Render() {
    if (!proto || !proto->picture.IsValid() || frozen || proto->RotateMaxSpeed == 0)
        return;
    if (proto->MatchID == 0) {
        proto->picture.BlitAlphaRectFxF(DrawOrigin(), Angle, Zoom, Alpha, false, false, 0, 0);
    } else {
        // A grain slot on its ring.
        const double theta = double(Angle) * 0.017453292;
        position.x = float(std::sin(theta) * 125 + 452);
        position.y = float(std::cos(theta) * 125 + 270);
        const pos2 origin = DrawOrigin();
        proto->picture.BlitAlphaRectFxF(origin, 0, 1, Alpha, false, false, 0, 0);
        if (CornsCounter != 0) {
            Text.SetText(Format("%d", CornsCounter).c_str());
            Text.DrawCenter(
                {origin.x + float(proto->TextXOffset), origin.y + float(proto->TextYOffset)}, 1);
        }
    }
    if (!Paused && MoveEnabled == 1)
        Angle += TurnSpeed;
}

void OMiniGameMillStone::IncCornsCounter(int n) {
    // The overflow is tested before adding. For example, SpinCounter INT_MAX - 1 with n 5 stops at
    // INT_MAX.
    if (n >= 0)
        SpinCounter = n > INT_MAX - SpinCounter ? INT_MAX : SpinCounter + n;
}

void OMiniGameMillStone::IncCornsCounter() {
    SpinCounter++;
}

void OMiniGameMillStone::DecCornsCounter() {
    if (SpinCounter > 0)
        SpinCounter--;
}
