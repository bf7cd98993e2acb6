/*
 * Draws a crate with its angle, zoom and alpha. Unless paused, it then steps the fade and zoom and
 * slides the crate sideways.
 */
#include "OMiniGameBoxBG.h"

#include "OIniReader.h"

OEntity* OMiniGameBoxBGProto::CreateInstance() {
    return new OMiniGameBoxBG;
}

void OMiniGameBoxBGProto::ReadKeys(OIniReader* ini) {
    sPictureKeys::Read(ini);
    BoxTopEnt = ini->GetString("Base", "BoxTopEnt");
}

void OMiniGameBoxBG::Create(const OEntityDesc* desc, IWorld* inWorld) {
    proto = BeginAs<OMiniGameBoxBGProto>(desc, inWorld, CreateParam);
    if (!proto)
        return;
    SpeedX = proto->ScrollSpeedX;
}

void OMiniGameBoxBG::Render() {
    Finished = false;
    if (!proto || !proto->picture.IsValid() || frozen)
        return;
    proto->picture.BlitAlphaRectFxF(DrawOrigin(), Angle, Zoom, Alpha, false, false, 0, 0);
    if (Paused)
        return;
    Alpha += BlendSpeed;
    // Alpha is not clamped here, so Finished is set again in every step Alpha stays at or below 0.
    if (Alpha <= 0)
        Finished = true;
    Zoom += ZoomSpeed;
    if (MoveEnabled == 1 && TravelState != 1)
        position.x += SpeedX;
}
