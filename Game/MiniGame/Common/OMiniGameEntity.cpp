/*
 * Carries out the creation steps every mini-game entity shares, plus its drawing helpers. Begin
 * picks the position, applies the height spread, returns the record's extra word and joins the
 * world. DrawOrigin and DrawCut place and trim a picture.
 */
#include "OMiniGameEntity.h"

#include "IWorld.h"
#include "KRandom.h"
#include "OEntityDesc.h"
#include "OMiniGameProto.h"
#include "OSprite.h"
#include "SafeInt.h"

#include <algorithm>
#include <cstdint>

int OMiniGameEntity::Collection() const {
    return baseProto ? baseProto->CollectionType : COLLECTION_NONE;
}

int OMiniGameEntity::Begin(const OEntityDesc* desc, IWorld* inWorld, OMiniGameProto* proto,
                           bool spread, int minY, int maxY) {
    baseProto = proto;
    const pos3& given = desc->position;
    // Any nonzero coordinate of the record wins, even z alone. Init then wins only through its x
    // or y, and only Init and the window position get the Pivot added.
    if (given.x != 0 || given.y != 0 || given.z != 0)
        position = given;
    else if (proto->InitPos.x != 0 || proto->InitPos.y != 0)
        position = {proto->InitPos.x + proto->Pivot.x, proto->InitPos.y + proto->Pivot.y, 0};
    else
        position = {desc->WindowPos.x + proto->Pivot.x, desc->WindowPos.y + proto->Pivot.y, 0};

    if (spread && (minY != 0 || maxY != 0)) {
        // One draw from the game's generator when the spread is not empty; an empty or reversed
        // spread puts the entity at its top without a draw.
        const int64_t span = int64_t(maxY) - int64_t(minY);
        // The span is taken in 64 bits and capped at INT32_MAX so that it fits below's int
        // argument. For example, minY 100 and maxY 300 give a span of 200, and y becomes Pivot.y
        // plus 100 plus the draw.
        const int64_t draw = span > 0 ? KRandom::below(int(std::min<int64_t>(span, INT32_MAX))) : 0;
        position.y = proto->Pivot.y + float(int64_t(minY) + draw);
    }

    const auto* record = dynamic_cast<const OMiniGameEntityDesc*>(desc);
    const int extraWord = record ? record->CreateParam : 0;
    world = inWorld;
    id = inWorld ? inWorld->AddEntityToDim(this) : -1;
    return extraWord;
}

pos2 OMiniGameEntity::DrawOrigin() const {
    const pos2 pivot = baseProto ? baseProto->Pivot : pos2{};
    return {position.x - pivot.x, position.y - pivot.y};
}

void OMiniGameEntity::DrawCut(OSprite& picture, pos2 pos, float left, float top, float right,
                              float bottom) {
    const float width = picture.GetWidth(), height = picture.GetHeight();
    left = CutPixels(left, width);
    right = CutPixels(right, width);
    top = CutPixels(top, height);
    bottom = CutPixels(bottom, height);
    if (left + right >= width || top + bottom >= height)
        return;
    picture.BlitAlphaRectF(pos, {left, top}, {right, bottom}, false, false);
}
