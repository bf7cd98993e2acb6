#pragma once
// The farm's crates (entity kind 12): a picture that slides, fades and zooms.
//
// The prototype reads, after the common keys, the picture keys (sPictureKeys) and [Base]
// BoxTopEnt.

#include "OMiniGameEntity.h"
#include "OMiniGameProto.h"
#include "OSprite.h"

#include <string>

class OMiniGameBoxBGProto : public OMiniGamePictureProto, public sPictureKeys {
public:
    explicit OMiniGameBoxBGProto(const std::string& name)
        : OMiniGamePictureProto(name, ENTITY_MINIGAME_BOX_BG) {}

    OEntity* CreateInstance() override;

    std::string BoxTopEnt;

protected:
    void ReadKeys(OIniReader* ini) override;
};

class OMiniGameBoxBG : public OMiniGameEntity {
public:
    OMiniGameBoxBG() { kind = ENTITY_MINIGAME_BOX_BG; }

    void Create(const OEntityDesc* desc, IWorld* inWorld) override;
    // Nothing without a picture or while frozen; Finished reports, for this step only, a fade
    // that reached 0.
    void Render() override;

    OMiniGameBoxBGProto* proto = nullptr;
    int CreateParam = 0;
    float SpeedX = 0;
    int Tag1 = 0;         // kept for the farm
    int BoxState = 0;     // the farm's state of the crate
    int TravelState = -1; // 1 stops the crate
    int Tag2 = 0;         // kept for the farm (the crate's group)
    float Angle = 0, Zoom = 1, Alpha = 1, ZoomSpeed = 0, BlendSpeed = 0;
    bool Finished = false;
    int Tag3 = 0, Tag4 = 0, Tag5 = -1; // kept for the farm
    bool TagFlag = false;
    int MoveEnabled = 1;
};
