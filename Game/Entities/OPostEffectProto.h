#pragma once
// The prototype of a foreground object (class "OPostEffectProto"), drawn over the people and
// the buildings: a picture that stands or drifts, with flags and propellers, loaded at the
// loading screen. The keys are those of every scenery prototype (OSceneryProto.h); "ModelDir"
// defaults to "posteffects/<Model>" and the scroll speed is "ScrollSpeedX" in thousandths
// (2000 moves two pixels a tick).
//
// The model "icd_ship_big" is the airship of the intro and the outro: its folder also holds the
// basket, the rope and the two doors, whose "IngameX"/"IngameY" place them on the hull.

#include "OSceneryProto.h"

class OPostEffectProto : public OSceneryProto {
public:
    using OSceneryProto::OSceneryProto;
    ~OPostEffectProto() override;

    // A new OPostEffect, not yet created.
    OEntity* CreateInstance() override;
    void Init(OIniReader* ini) override;
    // The split pictures or the picture ("png"), the airship's parts, and the flag and
    // propeller frames.
    void LoadData() override;
    void UnLoadData() override;

    OSprite basket;
    OSprite rope;
    OSprite leftDoor;
    OSprite rightDoor;

private:
    void ReleaseShipParts();
};
