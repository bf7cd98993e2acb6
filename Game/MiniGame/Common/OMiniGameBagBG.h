#pragma once
// The wind mill's sacks (entity kind 14): a picture that slides, with a number on it.
//
// The prototype reads, after the common keys, the sack keys (sSackKeys).

#include "OMiniGameEntity.h"
#include "OMiniGameProto.h"
#include "OSprite.h"
#include "OTrueTypeText.h"

class OMiniGameBagBGProto : public OMiniGamePictureProto, public sSackKeys {
public:
    explicit OMiniGameBagBGProto(const std::string& name)
        : OMiniGamePictureProto(name, ENTITY_MINIGAME_BAG_BG) {}

    OEntity* CreateInstance() override;

protected:
    void ReadKeys(OIniReader* ini) override { sSackKeys::Read(ini); }
};

class OMiniGameBagBG : public OMiniGameEntity {
public:
    // Opens the number's font: "mangal", 16 pixels, white.
    OMiniGameBagBG();

    void Create(const OEntityDesc* desc, IWorld* inWorld) override;
    // Nothing without a picture or while frozen. The number shows when it is not 0.
    void Render() override;

    OMiniGameBagBGProto* proto = nullptr;
    int CreateParam = 0;
    float SpeedX = 0, SpeedY = 0;
    int TravelState = -1; // 1 holds the sack in place
    int Tag1 = 0;         // kept for the wind mill
    float TagF1 = 1, TagF2 = 1;
    bool Finished = false;
    int Number = 0; // shown on the sack when not 0
    OTrueTypeText Text;
    int MoveEnabled = 1;
};
