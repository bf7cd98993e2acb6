#pragma once
// The creation record of one entity: made for one creation, filled by its creator and thrown
// away after CreateEntity. The registry's description makers hand out the record that the
// prototype's entity class reads, so a caller deletes it as the type it was given.

#include "pos2.h"
#include "pos3.h"

#include <cstdint>
#include <string>

class IWorld;
class OEntity;
class OEntityProto;

class OEntityDesc {
public:
    explicit OEntityDesc(OEntityProto* proto) : proto(proto) {}
    // Each class of entity reads the record of its own kind, which it tells by its type.
    virtual ~OEntityDesc() = default;
    OEntityDesc(const OEntityDesc&) = default;
    OEntityDesc& operator=(const OEntityDesc&) = default;

    // A new entity of the prototype's class, created in the world (which owns it from then
    // on); null when there is no prototype.
    OEntity* CreateEntity(IWorld* world) const;

    OEntityProto* proto; // not owned; null when the name was not found
    pos3 position;       // all three components 0: no position set
    pos2 WindowPos;      // the top-left corner of the entity's picture in layout pixels
    bool frozen = false;
};

// A person's record.
class OUnitDesc : public OEntityDesc {
public:
    using OEntityDesc::OEntityDesc;

    // The first facing when 0 or more (truncated to a direction); negative keeps the facing the
    // person picks itself.
    float direction = -1;
};

// The record of a mini-game entity.
class OMiniGameEntityDesc : public OEntityDesc {
public:
    using OEntityDesc::OEntityDesc;

    int CreateParam = 0; // a word for the world that makes it; the entity keeps a copy
};

// A building's record.
class OBuildingDesc : public OEntityDesc {
public:
    using OEntityDesc::OEntityDesc;

    std::string ScriptName; // its name in script events and calls
    // Which of the buildings of one prototype this is, 1 to 4 for houses and farms.
    uint32_t BuildingNumber = 1;
};
