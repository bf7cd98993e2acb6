#pragma once
// What every entity may ask of the world it lives in. The kingdom world answers them
// all and owns the path finder its people walk by; the mini-game worlds keep their
// entities in lists of their own and answer only the first two. Each default is the neutral
// answer: no slot, nothing found, nothing blocked, no path finder.
//
// A world is deleted as its own class, never through this interface.

#include "pos2.h"
#include "pos3.h"
#include "sEntityIdentifier.h"

#include <cstdint>

class OEntity;
class OPathFinder;
class OUnit;
// The jobs a person can take; the list lives with the people.
enum eJobState : int;

class IWorld {
public:
    // Stores the entity in a new slot of its kind's list and returns the slot as the
    // entity's id; -1 when the world keeps no list of that kind.
    virtual int AddEntityToDim(OEntity* /*entity*/) { return -1; }
    // Frees the entity's slot; the world destroys the object later.
    virtual void RemoveEntityFromDim(OEntity* /*entity*/) {}
    // The live entity the identifier names, or null.
    virtual OEntity* GetEntity(sEntityIdentifier /*entity*/) { return nullptr; }
    virtual bool IsValidEntity(sEntityIdentifier /*entity*/) { return false; }
    // Whether people may not walk at the point.
    virtual bool IsBlockedPos(const pos2& /*pos*/) { return false; }
    // The same answers as one flag per cell of the path finder's grid (row × 40 + column,
    // nonzero where people may not walk): what IsBlockedPos says at each cell's centre, as long
    // as the world does not change. Null when the world keeps no such grid; the finder then
    // asks IsBlockedPos. The finder asks once as a search starts and reads the grid through that
    // search: the pointer must stay valid until the next search starts.
    virtual const uint8_t* GetBlockedCells() { return nullptr; }
    // A new person of the named prototype at the position; null when there is none.
    virtual OUnit* CreateUnit(const char* /*protoName*/, const pos3& /*pos*/) { return nullptr; }
    // A new child at the position; null when none can be made.
    virtual OUnit* CreateKid(const pos3& /*pos*/) { return nullptr; }
    // Queues a job with its target at the front or at the back of the world's job list.
    virtual void AddNewJob(eJobState /*job*/, sEntityIdentifier /*target*/, bool /*atFront*/) {}
    virtual sEntityIdentifier GetTavern() { return {}; }
    virtual sEntityIdentifier GetPalace() { return {}; }
    // Whether a man is at work at some building's Transport point: one at a time in the whole
    // world. A world without the record never has anyone there.
    virtual bool IsTransportPointTaken() { return false; }
    virtual void SetTransportPointTaken(bool /*taken*/) {}
    // The finder that plans people's walks over this world's walkability; null in a world
    // without one (people then walk straight to their targets).
    virtual OPathFinder* GetPathFinder() { return nullptr; }

protected:
    ~IWorld() = default;
};
