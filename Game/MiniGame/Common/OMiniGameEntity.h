#pragma once
// The base of the eight mini-game entity classes. A mini-game entity lives in its mini-game's
// world, is made from a prototype of its class and is driven by that world once per step:
// Render draws it and then advances it (GameRefresh does nothing), so the logic moves on every
// step and the picture shows only on the frame's render step. A paused entity is drawn and does
// not change, unless its class says otherwise; a frozen one is neither drawn nor advanced.
//
// Creation, common to every class: the prototype comes from the record; the position is the
// record's if any of its three numbers is not 0, else the prototype's Init plus its Pivot when
// Init is not (0, 0), else the record's window position plus Pivot (z 0); classes with a height
// spread place y at random within it; the record's extra word is kept as CreateParam; the
// entity joins its world (id -1 when the world keeps no list for it; it belongs to the world
// all the same). The record's frozen flag is not used.

#include "OEntity.h"
#include "OEntityDesc.h"
#include "pos2.h"
#include "pos3.h"

class OMiniGameProto;
class OSprite;

class OMiniGameEntity : public OEntity {
public:
    void GameRefresh() override {}

    // The CollectionType of the entity's prototype; COLLECTION_NONE without one.
    int Collection() const;
    OMiniGameProto* BaseProto() const { return baseProto; }
    // Moves the entity; z stays.
    void SetPos(pos2 pos) {
        position.x = pos.x;
        position.y = pos.y;
    }

    pos3 position; // screen pixels of the 800 x 600 layout; z is 0
    bool Paused = false;

protected:
    // The common steps of Create but the class's own members: prototype, position, the height
    // spread of classes that have one (MinY and MaxY not both 0), joining the world. Returns the
    // record's extra word.
    int Begin(const OEntityDesc* desc, IWorld* inWorld, OMiniGameProto* proto, bool spread = false,
              int minY = 0, int maxY = 0);
    // Begin with the record's prototype as the class's own, spread by its MinY and MaxY when it
    // has them; the extra word goes to createParam. Null, with nothing done, without one.
    template <typename Proto>
    Proto* BeginAs(const OEntityDesc* desc, IWorld* inWorld, int& createParam) {
        auto* proto = static_cast<Proto*>(desc->proto);
        if (!proto)
            return nullptr;
        if constexpr (requires { proto->MinY; })
            createParam = Begin(desc, inWorld, proto, true, proto->MinY, proto->MaxY);
        else
            createParam = Begin(desc, inWorld, proto);
        return proto;
    }
    // The position less the prototype's Pivot: where the picture's top-left corner goes.
    pos2 DrawOrigin() const;
    // Draws what is left of the picture after cutting the given pixels from its sides, with that
    // part's top-left corner at pos. Negative cuts count as 0; nothing is drawn when the cuts
    // take a whole width or height.
    static void DrawCut(OSprite& picture, pos2 pos, float left, float top, float right,
                        float bottom);

private:
    OMiniGameProto* baseProto = nullptr;
};
