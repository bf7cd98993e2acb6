#pragma once
// The wind mill's millstones (entity kind 15): the big stone that turns (MatchID 0), and the
// grain slots that circle it on a ring of radius 125 about (452, 270), each with a number.
//
// The prototype reads, after the common keys, the sack keys (sSackKeys) and [Base] InitAngle,
// RotateSpeed, RotateMaxSpeed (0: the millstone is never drawn), MatchID.

#include "OMiniGameEntity.h"
#include "OMiniGameProto.h"
#include "OSprite.h"
#include "OTrueTypeText.h"

class OMiniGameMillStoneProto : public OMiniGamePictureProto, public sSackKeys {
public:
    explicit OMiniGameMillStoneProto(const std::string& name)
        : OMiniGamePictureProto(name, ENTITY_MINIGAME_MILL_STONE) {}

    OEntity* CreateInstance() override;

    int InitAngle = 0;
    float RotateSpeed = 0, RotateMaxSpeed = 0;
    int MatchID = 0;

protected:
    void ReadKeys(OIniReader* ini) override;
};

class OMiniGameMillStone : public OMiniGameEntity {
public:
    // Opens the number's font: "mangal", 16 pixels, white.
    OMiniGameMillStone();

    void Create(const OEntityDesc* desc, IWorld* inWorld) override;
    // Nothing without a picture, while frozen or when the prototype's RotateMaxSpeed is 0.
    void Render() override;

    // The big stone's turning credit: n more (a negative n changes nothing), one more, one less
    // (never below 0). The number drawn (CornsCounter) is the world's to set.
    void IncCornsCounter(int n);
    void IncCornsCounter();
    void DecCornsCounter();

    OMiniGameMillStoneProto* proto = nullptr;
    int CreateParam = 0;
    float SpeedX = 0, SpeedY = 0; // never applied by the millstone itself
    int Tag1 = -1;                // kept for the wind mill
    float Angle = 0, Zoom = 1, Alpha = 1;
    bool TagFlag = false;
    int CornsCounter = 0; // shown when not 0
    OTrueTypeText Text;
    float TurnSpeed = 0;
    int SpinCounter = 0;
    int MoveEnabled = 1; // 1 lets it turn
};
