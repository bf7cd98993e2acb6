#pragma once
// The gold mine's stones (entity kind 17): animated frames that live on a board whose edges
// wrap round (a stone that sticks out on one side shows its outer part on the other), fall
// into the board from above, or fly out along a curve. A gold stone is drawn without its
// prototype's Pivot, and its speed moves it also while it is paused.
//
// The prototype reads, after the common keys, the picture keys (sPictureKeys); its frames are
// "0000", "0001" and on in the model folder.

#include "OMiniGameEntity.h"
#include "OMiniGameProto.h"
#include "OMiniGameStoneBG.h"
#include "OSprite.h"
#include "sRect.h"
#include "sSplineMove.h"

class OMiniGameGoldStoneProto : public OMiniGameFramesProto, public sPictureKeys {
public:
    explicit OMiniGameGoldStoneProto(const std::string& name)
        : OMiniGameFramesProto(name, ENTITY_MINIGAME_GOLD_STONE) {}

    OEntity* CreateInstance() override;

protected:
    void ReadKeys(OIniReader* ini) override { sPictureKeys::Read(ini); }
};

class OMiniGameGoldStone : public OMiniGameEntity {
public:
    OMiniGameGoldStone() { kind = ENTITY_MINIGAME_GOLD_STONE; }

    void Create(const OEntityDesc* desc, IWorld* inWorld) override;
    // Nothing while frozen or without frames.
    void Render() override;

    // Flies to (x, y) along a curve, out of the board, animating.
    void StartMoveStone(int x, int y);
    // The board: left, top, right, bottom.
    void SetPlayFieldCut(const sRect* rect);
    void StartAnimation() { AnimState = 1; }
    void StopAnimation();
    bool PlayingAnimation() const { return AnimState == 1; }

    OMiniGameGoldStoneProto* proto = nullptr;
    float Frame = 0, FrameStep = 0.02f;
    bool TagFlag = false; // kept for the gold mine
    int CreateParam = 0;
    float SpeedX = 0, SpeedY = 0;
    float Angle = 0, Zoom = 1, Alpha = 1;
    float ZoomSpeed = 0; // not used by the stone
    float BlendSpeed = 0;
    bool Finished = false;
    int Tag1 = 0, Tag2 = -1, Tag3 = -1, Tag4 = 0; // kept for the gold mine
    float ExtraSpeedY = 0, ExtraSpeedX = 0;
    int Tag5 = 0;
    bool Moving = false;  // it has started its curve move
    int BoardIndex = -1;  // its cell on the board, for the gold mine
    bool Clipped = false; // on the board: drawn inside PlayField
    sRect PlayField;
    sSplineMove Spline = NoSplineMove();
    int FallTargetY = -1; // where a falling stone stops; -1 none
    int WrapLine = -1;    // not -1: wraps are counted in WrapCount
    int WrapCount = 0;    // +1 a wrap to the right or down, -1 to the left or up
    int AnimState = 0;    // 1 plays the frames

private:
    // Draws a stone that sticks out of the board: its part inside, and unless paused its outer
    // part on the opposite side, wrapping the stone over when it has left the board.
    void DrawOnTorus(OSprite& frame);
    void Wrapped(int direction);
};
