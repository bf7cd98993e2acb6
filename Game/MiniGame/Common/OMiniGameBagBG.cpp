/*
 * Draws a sack's picture with its number over it at the prototype's text offset. While the sack
 * may move, it slides by its scroll speeds.
 */
#include "OMiniGameBagBG.h"

#include "OFHelper.h"
#include "OIniReader.h"

OEntity* OMiniGameBagBGProto::CreateInstance() {
    return new OMiniGameBagBG;
}

OMiniGameBagBG::OMiniGameBagBG() {
    kind = ENTITY_MINIGAME_BAG_BG;
    Text.Create("0", {1, 1, 1, 1}, "mangal", 16);
}

void OMiniGameBagBG::Create(const OEntityDesc* desc, IWorld* inWorld) {
    proto = BeginAs<OMiniGameBagBGProto>(desc, inWorld, CreateParam);
    if (!proto)
        return;
    SpeedX = proto->ScrollSpeedX;
    SpeedY = proto->ScrollSpeedY;
}

void OMiniGameBagBG::Render() {
    Finished = false;
    if (!proto || !proto->picture.IsValid() || frozen)
        return;
    const pos2 origin = DrawOrigin();
    proto->picture.BlitAlphaRectF(origin, false, false);
    if (Number != 0) {
        // The label is set from Number in every drawn step, so a change to Number shows at the
        // next Render.
        Text.SetText(Format("%d", Number).c_str());
        Text.DrawCenter(
            {origin.x + float(proto->TextXOffset), origin.y + float(proto->TextYOffset)}, 1);
    }
    if (MoveEnabled == 1 && TravelState != 1 && !Paused) {
        position.x += SpeedX;
        position.y += SpeedY;
    }
}
