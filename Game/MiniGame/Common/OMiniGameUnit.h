#pragma once
// Mini-game units (entity kind 10): an animated sequence of frames that can spin and move,
// also along a curve; in every mini-game.
//
// The prototype reads, after the common keys: [Driver] MoveSpeed; [Base] Size, LifeTime (passes
// through the frames before the animation stops, 0 endless), MatchID, Quantity. Its frames are
// "0000", "0001" and on in the model folder.

#include "OMiniGameEntity.h"
#include "OMiniGameProto.h"
#include "OSprite.h"
#include "sSplineMove.h"

class OMiniGameUnitProto : public OMiniGameFramesProto {
public:
    explicit OMiniGameUnitProto(const std::string& name)
        : OMiniGameFramesProto(name, ENTITY_MINIGAME_UNIT) {}

    OEntity* CreateInstance() override;

    float MoveSpeed = 0;
    int Size = 0;
    int LifeTime = 0;
    int MatchID = 0;
    int Quantity = 0;

protected:
    void ReadKeys(OIniReader* ini) override;
};

class OMiniGameUnit : public OMiniGameEntity {
public:
    enum eAnimState : int {
        ANIM_STOPPED = 0,
        ANIM_PLAYING = 1,
        ANIM_SPLINE = 39, // moving along Spline
    };

    OMiniGameUnit() { kind = ENTITY_MINIGAME_UNIT; }

    void Create(const OEntityDesc* desc, IWorld* inWorld) override;
    // Nothing while frozen or without frames. A paused unit is drawn and stays as it is.
    void Render() override;

    // Plays the frames again, for the prototype's LifeTime passes.
    void StartAnimation();
    // Stops on frame 0.
    void StopAnimation();
    // One frame on; false, with no change, on the last frame.
    bool NextAnimationFrame();
    // One frame back; false, with no change, before frame 1.
    bool PrevAnimationFrame();
    // Frame n when the list has it.
    void SetAnimationFrame(unsigned n);
    // A curve from the unit's position to move's end through move's control points, at move's
    // step per step; the unit is drawn in its world's curve pass meanwhile.
    void StartSpline(const sSplineMove* move);

    OMiniGameUnitProto* proto = nullptr;
    float Frame = 0;        // the shown frame is its whole part
    float FrameStep = 0.2f; // added per step while playing
    int Tag1 = -1;          // kept for the owning world
    int ObjectId = -1;      // a world's special role; -1 none
    int Loops = 0;          // passes left before the animation stops; 0 endless
    float SpeedX = 0, SpeedY = 0;
    bool DrawPass = false; // which of its world's two drawing passes draws it
    int Tag2 = -1, Tag3 = -1;
    float SpinSpeed = 0; // degrees added to Angle in the next step
    float Angle = 0;
    sSplineMove Spline;
    bool Finished = false; // a curve ended, or a thrown unit left the screen
    float ExtraSpeedX = 0, ExtraSpeedY = 0;
    bool SpinOnce = false; // spin on until a whole turn is done
    int AnimState = ANIM_PLAYING;

private:
    void DrawFrame(pos2 origin, float frame);
    size_t FrameCount() const { return proto ? proto->frames.sprites.size() : 0; }
};
