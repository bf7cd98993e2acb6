#pragma once
// Animated mini-game pictures (entity kind 13): pictures that fade in, scroll a window through
// themselves, swing or turn; in the gold mine, stone mine, water mill and wind mill. They are
// drawn also while frozen and never finish by themselves.
//
// The prototype reads, after the common keys, the picture keys (sPictureKeys) and [Base]
// InitAngle, LimitLeft, LimitRight (the swing's turning angles), RotateSpeed, RotateMaxSpeed,
// GlyphXOffsetMax, GlyphYOffsetMax (the width or height of a scrolling window), Loop.

#include "OMiniGameEntity.h"
#include "OMiniGameProto.h"
#include "OSprite.h"

#include <string>

class OMiniGameAnimBGProto : public OMiniGamePictureProto, public sPictureKeys {
public:
    explicit OMiniGameAnimBGProto(const std::string& name)
        : OMiniGamePictureProto(name, ENTITY_MINIGAME_ANIM_BG) {}

    OEntity* CreateInstance() override;

    int InitAngle = 0;
    int LimitLeft = 0, LimitRight = 0;
    float RotateSpeed = 0, RotateMaxSpeed = 0;
    float GlyphXOffsetMax = 0, GlyphYOffsetMax = 0;
    bool Loop = false;

protected:
    void ReadKeys(OIniReader* ini) override;
};

class OMiniGameAnimBG : public OMiniGameEntity {
public:
    OMiniGameAnimBG() { kind = ENTITY_MINIGAME_ANIM_BG; }

    void Create(const OEntityDesc* desc, IWorld* inWorld) override;
    // By the prototype's CollectionType: LogoFade fades in without limit; AnimBackGround shows a
    // scrolling window of the picture; Arrow swings between the prototype's limits; Wheel turns
    // by TurnSpeed in the steps the world sets it; any other is drawn plainly (twice side by
    // side when Tiled). Nothing without a picture.
    void Render() override;

    OMiniGameAnimBGProto* proto = nullptr;
    bool Dragged = false;
    int CreateParam = 0;
    float SpeedX = 0, SpeedY = 0;
    float Angle = 0, Zoom = 1, Alpha = 0;
    int Tag1 = 0;                             // kept for the owning world
    float GlyphOffsetX = 0, GlyphOffsetY = 0; // the scroll position of the window
    int Tag2 = -1;
    float TurnSpeed = 0;  // degrees per step
    float TurnFactor = 1; // multiplies TurnSpeed for a swing
    int Tag3 = -1;
    int MoveEnabled = 1;

private:
    // Draws the scrolling window; false when the picture does not scroll.
    bool DrawWindow(pos2 origin);
    void Move();
};
