#pragma once
// A piece of scenery (EntityKind 3): one picture or a row of split pictures that may scroll
// sideways, come back after leaving, bob on the water and carry flags and propellers. Worlds
// refresh scenery before everything else and draw it first. `position` is the pivot point of
// the picture; the picture's top-left corner lies at position minus the prototype's Pivot.
//
// Scenery that scrolls left and leaves the screen comes back: tiled scenery at once at its
// pivot, other scenery from the right after a random pause at a new height, and self-freezing
// scenery (a ship) parks frozen at x 800 until it is sent again. Self-freezing scenery that
// scrolls right parks at x -181 once past x 1000 and starts the airship.

#include "OEntity.h"
#include "pos3.h"

class OBackGroundProto;

class OBackGround : public OEntity {
public:
    OBackGround() { kind = ENTITY_BACKGROUND; }

    void Create(const OEntityDesc* desc, IWorld* world) override;
    void Render() override;
    void GameRefresh() override;
    // The block: the entity's flags, then x, y, z, the flag frame and the propeller frame. A
    // load starts both animations over at frame 0. A block that does not read sets the
    // profile's LoadError.
    void LoadMissionDuring(FILE* file) override;
    void SaveMissionDuring(FILE* file) override;
    // The block over a save archive (OSaveFields.h), for both directions.
    template <typename Archive> bool Fields(Archive& ar);

    OBackGroundProto* proto = nullptr; // not owned
    pos3 position;
    int wavePhase = 0; // degrees
    int waveAngle = 0; // degrees, advanced by every Render
    float flagFrame = 0;
    float propellerFrame = 0;

private:
    // The tick's movement after the self-freeze hold.
    void Scroll();
};
