#pragma once
// The saw mill's stones (entity kind 16): a picture that fades, falls, lives for a while or
// flies along a curve.
//
// The prototype reads, after the common keys, the picture keys (sPictureKeys).

#include "OMiniGameEntity.h"
#include "OMiniGameProto.h"
#include "OSprite.h"
#include "sSplineMove.h"

#include <string>

class OMiniGameStoneBGProto : public OMiniGamePictureProto, public sPictureKeys {
public:
    explicit OMiniGameStoneBGProto(const std::string& name)
        : OMiniGamePictureProto(name, ENTITY_MINIGAME_STONE_BG) {}

    OEntity* CreateInstance() override;

protected:
    void ReadKeys(OIniReader* ini) override { sPictureKeys::Read(ini); }
};

// A stone's curve move: from its position to (x, y) through (x0 + 50, y0 + 50) and
// (x0 + 100, x0 + 100), 0.0275 of the curve per step (37 steps).
sSplineMove StoneCurve(pos3 from, int x, int y);

class OMiniGameStoneBG : public OMiniGameEntity {
public:
    enum eMoveState : int { STONE_FREE = 0, STONE_ON_CURVE = 1 };

    OMiniGameStoneBG() { kind = ENTITY_MINIGAME_STONE_BG; }

    void Create(const OEntityDesc* desc, IWorld* inWorld) override;
    // Nothing without a picture or while frozen. Finished reports, for this step only, a fade
    // that reached 0, a life that ran out or a curve that ended (the stone is not drawn in that
    // step).
    void Render() override;
    // Flies to (x, y) along a curve, fully opaque.
    void StartMoveStone(int x, int y);

    OMiniGameStoneBGProto* proto = nullptr;
    int CreateParam = 0;
    float SpeedX = 0, SpeedY = 0;
    float Alpha = 1, BlendSpeed = 0;
    bool Finished = false;
    int LifeCounter = 0; // steps left to live; 0 unlimited
    bool Moving = false; // it has started its curve move
    float Gravity = 0;   // it falls only while this is not 0
    sSplineMove Spline = NoSplineMove();
    int MoveState = STONE_FREE;
};
