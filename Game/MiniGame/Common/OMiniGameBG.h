#pragma once
// Mini-game pictures (entity kind 11): one picture that moves, falls, fades, flashes, zooms and
// turns, or shows only a part of itself; in every mini-game. Prototypes of this class load their
// picture when a world first asks for them and give it back when a mini-game closes.
//
// The prototype reads, after the common keys, the picture keys (sPictureKeys) and [Base] FlipX,
// FlipY, FlashSpeed, LevelY, BGType (default -1), Capacity.

#include "OMiniGameEntity.h"
#include "OMiniGameProto.h"
#include "OSprite.h"

#include <string>

// One step of a falling picture's speeds, taken only while it falls (speedY and gravity not 0):
// speedY grows by gravity and speedX runs out by 0.1, stopping at once when the picture's left
// edge (left) is at or past the screen's left side or its right edge (left + width) at or past
// its right side (screenWidth).
void FallStep(float& speedX, float& speedY, float gravity, float left, float width,
              float screenWidth);

class OMiniGameBGProto : public OMiniGamePictureProto, public sPictureKeys {
public:
    explicit OMiniGameBGProto(const std::string& name)
        : OMiniGamePictureProto(name, ENTITY_MINIGAME_BG) {}

    OEntity* CreateInstance() override;

    bool FlipX = false, FlipY = false;
    float FlashSpeed = 0;
    int LevelY = 0;
    int BGType = -1;
    int Capacity = 0;

protected:
    void ReadKeys(OIniReader* ini) override;
};

class OMiniGameBG : public OMiniGameEntity {
public:
    OMiniGameBG() { kind = ENTITY_MINIGAME_BG; }

    void Create(const OEntityDesc* desc, IWorld* inWorld) override;
    // Nothing without a picture or while frozen. A LogoFade picture fades in, then out three
    // times as fast while it zooms; others flash, fade, fall and turn. Finished reports, for
    // this step only, a fade that ended or a life that ran out.
    void Render() override;

    OMiniGameBGProto* proto = nullptr;
    bool Dragged = false; // held by the mouse: no motion
    bool Placed = false;  // kept for the owning world
    int CreateParam = 0;
    float SpeedX = 0, SpeedY = 0, Gravity = 0; // falling: SpeedY grows by Gravity
    float Angle = 0, Zoom = 1, Alpha = 1;
    float ZoomSpeed = 0, BlendSpeed = 0; // added to Zoom and Alpha per step
    bool Finished = false;
    int Tag1 = 0, Tag2 = -1; // kept for the owning world
    int ObjectId = -1;       // a world's special role; -1 none
    int LifeCounter = 0;     // steps left to live; 0 unlimited
    int Tag3 = -1;           // kept for the owning world
    int TravelState = -1;    // 1 holds the picture in place
    float FallSpeed = 0;     // grows by 1.2 times every step
    float DriftSpeedX = 0;
    int Tag4 = 0;
    float CutLeft = 0, CutTop = 0; // pixels left out of the picture's left and top
    bool TagFlag = false;
    int Tag5 = -1;
    float FlashSpeed = 0; // Alpha swings between 0 and 1 at this rate
    int Tag6 = -1, Tag7 = 0;
    float StopY = 0; // where a move by MoveSpeedY ends
    float MoveSpeedX = 0, MoveSpeedY = 0;
    float RotateSpeed = 0; // degrees per step
    int Tag8 = 0;
    int MoveEnabled = 1;

private:
    void Update(pos2 origin);
    void LiveAndMove();
};
