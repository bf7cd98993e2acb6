#pragma once
// The base of every object that lives in a world: people, buildings, scenery, the airship and
// the objects of the mini-game worlds.
//
// An entity's id is the index of its slot in its world's list of its kind, so the pair
// {kind, id} (sEntityIdentifier) names it; entities keep identifiers of one another, never
// pointers, and ask their world each time. Delete takes an entity out of its list at once;
// the world destroys the object later (at the end of its tick), through the virtual
// destructor.

#include <cstdint>
#include <cstdio>

class IWorld;
class OEntityDesc;

// The concrete class of an entity; each class's constructor sets its value.
enum EntityKind : uint32_t {
    ENTITY_NONE = 0,
    ENTITY_UNIT = 1,        // OUnit: a person or story character
    ENTITY_BUILDING = 2,    // OBuilding
    ENTITY_BACKGROUND = 3,  // OBackGround: scenery and ships
    ENTITY_POST_EFFECT = 4, // OPostEffect: the airship and other foreground objects
    ENTITY_MINIGAME_UNIT = 10,
    ENTITY_MINIGAME_BG = 11,
    ENTITY_MINIGAME_BOX_BG = 12,
    ENTITY_MINIGAME_ANIM_BG = 13,
    ENTITY_MINIGAME_BAG_BG = 14,
    ENTITY_MINIGAME_MILL_STONE = 15,
    ENTITY_MINIGAME_STONE_BG = 16,
    ENTITY_MINIGAME_GOLD_STONE = 17,
};

class OEntity {
public:
    OEntity() = default;
    OEntity(const OEntity&) = delete;
    OEntity& operator=(const OEntity&) = delete;
    virtual ~OEntity() = default;

    // Every class follows one contract, in this order: keep the description's prototype; take
    // its position, or, when all three components are 0, its WindowPos plus the prototype's
    // pivot (z 0); take its frozen flag; the class's own set-up; last, id = the world's
    // AddEntityToDim of the entity (-1 when the world keeps no list of the kind), and keep the
    // world.
    virtual void Create(const OEntityDesc* desc, IWorld* world) = 0;
    // Marks the entity deleted and invisible and takes it out of its world's list (when it is
    // in one); id is -1 afterwards. Calling it again does nothing more. The caller must not
    // use the entity afterwards: the world destroys it.
    virtual void Delete();
    virtual void Render() = 0;
    // One simulation tick.
    virtual void GameRefresh() = 0;
    // A frozen entity is out of play without leaving its world.
    virtual void Freeze(bool freeze) { frozen = freeze; }
    virtual bool IsFrozen() { return frozen; }
    // The entity's block in "mission.save" begins with the lines of the flags frozen and
    // visible; each class's part follows. Loading takes any number other than 0 as set and
    // leaves a flag unchanged when its number does not parse.
    virtual void LoadMissionDuring(FILE* file);
    virtual void SaveMissionDuring(FILE* file);
    // Those two flags, over a save archive (OSaveFields.h): the start of every class's block.
    template <typename Archive> bool EntityFields(Archive& ar) {
        return ar.Flag(frozen) && ar.Flag(visible);
    }

    IWorld* world = nullptr; // not owned; set by Create
    bool frozen = false;
    bool deleted = false;
    EntityKind kind = ENTITY_NONE;
    int32_t id = -1; // the slot in the world's list of the kind; -1 in none
    bool visible = true;
};
