#pragma once
// The water mill's world. Coloured balls hang from the top of the screen in the staggered grid
// BallLines; the player aims the arrow and shoots the ball waiting on the catapult, a frog kicks
// the next one along a curve onto it, groups of three or more of a colour go and fill the well
// (or empty it), and balls no longer hanging from the top line drop. The well's water shows as
// much of the water picture as its level; the four spouts uncover themselves while the water
// stands above their level and cover themselves again below it. A full well (the surface above
// y 123) shows the two reward notices once each time the water rises past that height.
//
// Entities with a role: ObjectId 23 a dry spout (or a dry spout's backing), 24 a flowing spout,
// 25 the frog's eyelids, 26 the frog, 27 the talking frog, 28 the help picture (always hidden).
// A ball's TravelState is 0 resting in the grid, 1 waiting beside the frog, 3 ready on the
// catapult and 4 flying. Side pieces (the spouts and their backings) carry TagFlag; a spout keeps
// its effect handle in Tag6 and the cut it is showing, in tenths of a pixel, in Tag8; the
// eyelids count down to their next blink in Tag4; a ball records its target x in Tag6.
//
// The grid operations are in OWaterMillBalls.cpp, the water display in OWaterMillWater.cpp, the
// arrow, the next ball and the shot in OWaterMillShooter.cpp.

#include "OEntityDesc.h"
#include "OEntityProtoRegistry.h"
#include "OMiniGameAnimBG.h"
#include "OMiniGameBG.h"
#include "OMiniGameUnit.h"
#include "OMiniGameWorld.h"
#include "WaterMillGrid.h"
#include "WaterMillSounds.h"
#include "pos2.h"
#include "sSplineMove.h"

#include <memory>

class OMiniGameRewardTxt;

class OWaterMillWorld final : public OMiniGameWorld {
public:
    enum eObjectId : int {
        OBJECT_DRY_SPOUT = 23,
        OBJECT_FLOWING_SPOUT = 24,
        OBJECT_EYELIDS = 25,
        OBJECT_FROG = 26,
        OBJECT_TALKING_FROG = 27,
        OBJECT_HELP_PICTURE = 28,
    };
    enum eBallState : int {
        BALL_RESTING = 0,
        BALL_WAITING = 1,
        BALL_READY = 3,
        BALL_FLYING = 4,
    };
    // The water surface above this height is a full well.
    static constexpr float FULL_WELL_Y = 123;
    // Balls that fall are deleted once they reach this height.
    static constexpr float BOTTOM_Y = 600;

    // The water mill's effects and sounds; its music and ambient loop start.
    explicit OWaterMillWorld(IMiniGameKingdom& kingdom);
    ~OWaterMillWorld() override;

    // Keeps the size, builds the scenery and the two reward notices (those whose text is not
    // empty), takes the water level from the profile and shows it.
    void Create(unsigned int inWidth, unsigned int inHeight) override;
    void CreateStandardEntities();
    // Kills the spouts' effects and deletes the entities of every list at once.
    void RemoveAllEntities();

    // The grid.
    // The ball of a colour for cell (line, cell), one picture above its place, sliding down
    // into it; nothing when it cannot be made (the cell keeps its colour without a ball).
    void InitPlayFieldBall(int offset, int line, int cell, eWaterBallType colour);
    // The balls of line 0's colours.
    void InitFirstLine();
    // Every line moves one down and its balls slide after it; line 0 stays as it was for the
    // caller to fill. The balls of line 13 have no line left and drop.
    void StepDown();
    // A ball of line 0 is still sliding into place.
    bool FirstLineIsMoving();
    // A ball has reached line 11.
    bool IsGameOver() const;
    // The flood fills over one colour (the group's size) and over every ball.
    int Mark(int cell, int line, eWaterBallType colour);
    void MarkFallingFlag(int cell, int line);
    // The group of the ball landed in (line, cell): three or more go, with their effects and
    // sounds, and change the water level by their score (a third of it when they take water);
    // fewer stay, with a knock.
    void Matching(int cell, int line, eWaterBallType colour);
    // The balls no longer hanging from line 0 drop and fade.
    void Fallen();
    // A lost game: the water loses a third, every ball of the grid falls (the lower the
    // faster), the flying ball goes.
    void AllFalling();
    // True while some ball of the list is not frozen.
    bool PlayfieldIsEmpty();

    // The water.
    // The water picture and the spouts for the level, one step; the reward when the well has
    // just filled.
    void SetWaterLevel();
    // The water picture for the level at once; the spouts below the water start flowing.
    void SetWaterLevelInit();
    // The full well's effect, sound and notices.
    void StartReward();

    // The shooter.
    // Points the arrow at p, within its prototype's limits; nothing when p is level with or
    // below the arrow.
    void SetArrowAngle(pos2 p);
    // The arrow's angle in degrees, 0 straight up and negative to the right; 0 without an arrow.
    float GetArrowAngle();
    // A ball of the file waiting beside the frog, fading in; nothing for a null name.
    void CreateBall(const char* name);
    // The frog (talking when the waiting ball brings water) kicks the waiting ball towards the
    // catapult.
    void FrogKick();
    // The next-ball curve from the frog to the catapult, started.
    void InitBallSpline();
    // One step of the kicked ball along the curve; on arrival it is ready on the catapult.
    void NextBallSplinePos();
    // A kicked ball is still on its way.
    bool BallStateArrive() const;
    // Shoots the ready ball along the arrow; false without one.
    bool Catapult();
    // One step of the flying ball's checks: the walls turn it back; touching a resting ball or
    // reaching line 0 lands it in the grid, where it is matched. True when the shot is over
    // (also when no ball flies); false while it flies or the world is paused.
    bool CollisionDetection();

    // The lists, for the logic, the view and tests; ForEach walks them in handle order.
    int backgrounds = -1, statics = -1, units = -1, frogs = -1, logos = -1, logoFades = -1,
        animBackgrounds = -1, balls = -1, water = -1, arrows = -1;

    OMiniGameRewardTxt* firstNotice = nullptr; // owned by the world base; null without a text
    OMiniGameRewardTxt* secondNotice = nullptr;
    int WaterLevel = 0; // 0 to 100, mirrored into the profile's Water
    bool WellFull = false;
    sSplineMove BallSpline; // the kicked ball's way to the catapult
    int KickedBall = -1;    // its handle in the ball list

protected:
    void RefreshEntities() override;
    // Every listed entity but the help picture.
    void PauseEntities(bool pause) override;

private:
    // The ball of a handle; null for -1 or a handle the list does not hold.
    OMiniGameBG* Ball(int handle);
    // The cell's ball, if any, leaves the grid: the cell is emptied.
    OMiniGameBG* TakeBall(sBallCell& cell);
    // A ball that has lost its cell drops and fades like a loose ball.
    static void DropBall(OMiniGameBG* ball);
    // The water surface: the first water picture without the side flag.
    OMiniGameBG* WaterSurface();
    // Shows the level on the water picture; the surface's height, or nothing without one.
    bool ShowLevel(float& surface);
    void RefreshSpout(OMiniGameBG* spout, float surface);
    void RenderEyelids();
    // Lands the flying ball in the grid.
    void Land(OMiniGameBG* ball, OMiniGameBG* touched);
};
