#pragma once
// A foreground object (EntityKind 4), drawn over the people and the buildings: a picture that
// stands or drifts at its prototype's scroll speed, with flags and propellers.
//
// The airship ("icd_ship_big.ent", moving left) also carries the story characters of the intro
// and the outro. Started frozen at x 800, once unfrozen it flies in, slows down and stops below
// x 90, lets the characters of the profile's intro or outro names board its basket (people in
// JOB_SHIP_BASKET who ride along at their basket offsets), opens its doors, lowers the basket
// on its rope, reports the arrival to the script, waits, raises the empty basket, closes its
// doors while it speeds up, and leaves on the left, where it parks frozen at x 800 again (after
// an intro it reports that the intro has ended). Other post effects only drift and animate.

#include "OEntity.h"
#include "pos2.h"
#include "pos3.h"

#include <string>

class OPostEffectProto;

class OPostEffect : public OEntity {
public:
    // The rope's full length in pixels; the rope picture shows this much more at full length
    // than when it is wound up.
    static constexpr float ROPE_FULL = 231;

    OPostEffect() { kind = ENTITY_POST_EFFECT; }

    void Create(const OEntityDesc* desc, IWorld* world) override;
    // The rope and the basket (behind the hull), the picture, the doors, the flags and the
    // propellers. Stores the basket's position for its riders.
    void Render() override;
    void GameRefresh() override;
    // The block: the entity's flags, x, y, z, the speed factor, the rope, both doors, the
    // arrived flag, the wait ticks and the two animation frames. A block that does not read
    // sets the profile's LoadError.
    void LoadMissionDuring(FILE* file) override;
    void SaveMissionDuring(FILE* file) override;
    // The block over a save archive (OSaveFields.h), for both directions.
    template <typename Archive> bool Fields(Archive& ar);

    bool IsAirship() const;

    OPostEffectProto* proto = nullptr; // not owned
    pos3 position;
    float flagFrame = 0;
    float propellerFrame = 0;
    float speedFactor = 1; // times the scroll speed: 1 at full speed, 0 standing
    float ropeLength = 0;  // 0 to 232
    float leftDoor = 0;    // how far the left door has slid open
    float rightDoor = 0;
    bool arrived = false; // the characters have been lowered
    int waitTicks = 0;    // waited after the arrival
    pos2 basketPosition;  // on screen, written by Render

private:
    // The stop: slowing down, boarding, doors and rope down, until the arrival.
    void Arrive();
    // After the arrival: waiting, rope up, doors closing while speeding up.
    void Depart();
    // Gone on the left: parked frozen at x 800, every stage back at its start.
    void Park();
    // The profile's characters of the running intro or outro into the basket.
    void Board();
    void BoardOne(const std::string& protoName, pos2 offset);
};
