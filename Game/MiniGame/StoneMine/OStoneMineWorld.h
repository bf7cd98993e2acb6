#pragma once
// The stone mine's world. The player moves a mine cart (a body and two wheels) along the bottom
// of the screen and shoots the ball up from it; the ball bounces off the walls, the ceiling, the
// cart and bricks, and where it touches a stone lodged in the rock face it explodes and the
// stones around it fall. White rocks and gems caught pay Stone, heavy rocks damage the cart
// (each part shows its damage as its frame; a part hit on its last frame makes the cart fall
// apart), bonuses act on it. The stone counter shows the kingdom's Stone.
//
// A stone (a picture of the stone list) keeps its state in TravelState: 5 lodged, 4 falling,
// 3 a bonus lying on the ground, 2 a scoring stone that reached the ground; its linked effect
// (a gem's glow) in Tag6. A coach part (a unit) keeps its part number in Tag2 (0 the body, 1 the
// left wheel, 2 the right one), its effect in Tag3 and the mark 19 in Tag1 while it falls apart.
//
// The rules are in OStoneMinePlay.cpp (the ball and the cart) and OStoneMineStones.cpp (the
// stones), on the pure functions of StoneMineRules.h.

#include "OEntityProtoRegistry.h"
#include "OMiniGameAnimBG.h"
#include "OMiniGameBG.h"
#include "OMiniGameUnit.h"
#include "OMiniGameWorld.h"
#include "OTrueTypeText.h"
#include "StoneMineSounds.h"
#include "pos3.h"

#include <memory>

class OStoneMineWorld final : public OMiniGameWorld {
public:
    enum eStoneState : int {
        STONE_LOST = 2,
        STONE_BONUS_LYING = 3,
        STONE_FALLING = 4,
        STONE_LODGED = 5,
    };
    enum eCoachPart : int {
        PART_BODY = 0,
        PART_LEFT_WHEEL = 1,
        PART_RIGHT_WHEEL = 2,
    };
    // IsCoachDie's answers.
    enum eCoachDie : int {
        COACH_WHOLE = -1,
        COACH_FALLING_APART = 20,
        COACH_GONE = 21,
    };
    // CoachCollision's answers.
    enum eCatchResult : int {
        STONE_GOES_ON = -1,
        CART_HIT = 0,
        CART_BROKE = 1,
        STONE_TAKEN = 2,
    };
    static constexpr int MARK_FALLING_APART = 19;
    static constexpr int OBJECT_HELP_PICTURE = 28;
    // Where the cart's parts and the ball stand when made.
    static constexpr float BODY_X = 400, BODY_Y = 573, WHEEL_Y = 586, WHEEL_OFFSET = 60,
                           BALL_Y = 554;

    // The stone mine's effects and sounds; its music and ambient loop start.
    explicit OStoneMineWorld(IMiniGameKingdom& kingdom);
    ~OStoneMineWorld() override;

    // Keeps the size, deletes every entity and builds the fixed ones.
    void Create(unsigned int inWidth, unsigned int inHeight) override;
    // The rock face, the hidden help picture, the cart, the miners, the counter's bar, the ball.
    void CreateStandardEntities();
    // A stone of the level: a picture lodged in the rock face (a gem with its glow), or a brick
    // on its first frame; nothing for another kind or a prototype that cannot be made.
    void CreateStone(int kind, int x, int y);
    // The cart's body with its lamp and the two wheels, undamaged.
    void CreateCoach();
    // The ball lying on the cart's body (at x 400 without one).
    void CreateBall();
    // A new level: every entity goes and the fixed ones come again, the body keeping its damage
    // and its x (unless it was falling apart); the wheels come undamaged.
    void Restart();
    // Deletes every entity at once, with the stones' glows and the body's lamp.
    void RemoveAllEntities();

    // The cart and the ball (OStoneMinePlay.cpp).
    // The body's x for a mouse x, the cart kept on the screen; the mouse x without a body.
    int CalcNewPosX(float mouseX);
    // Moves the cart (and the ball lying on it) to x; the wheels turn by the way moved.
    void SetCoachPos(int x);
    // Shoots the ball lying on the cart straight up (BallSpeed); false when no ball lies there.
    bool Catapult();
    // One step of the flying ball's checks; true when the ball is gone (lost or exploded).
    bool BallCollisionDetection();
    bool CoachBallCollision(OMiniGameBG* ball);
    bool BrickCollision(OMiniGameUnit* brick, OMiniGameBG* ball);
    // The first multiplier arrow not at v takes it; false when none.
    bool SetSpeedBonus(float v);
    // The cart falls apart: the wheels roll away on curves, the body drops and spins.
    void CoachDie(float stoneX, float cartX);
    // -1 while the cart stands, 20 while it falls apart, 21 once all its parts are gone.
    int IsCoachDie();

    // The stones (OStoneMineStones.cpp).
    // The stones within 90 pixels of p fall.
    void Explosion(pos3 p);
    // The fall of a stone of the kind (its MatchID) from the speeds given; a white rock's trail
    // starts at position.
    void SetStoneSpline(int kind, float& speedX, float& speedY, float& gravity, pos3 position,
                        float& spin);
    // The stones meeting the cart and the ground, one step.
    void CheckStone();
    // What a stone meeting the cart does.
    int CoachCollision(OMiniGameBG* stone, pos3 cartPosition);
    // Over the shown stones: all of them, the bonuses lying on the ground, those still lodged.
    void SumStone(int& total, int& landedBonuses, int& lodged);
    // The bonuses lying on the ground sink away.
    void ExitBonus();
    // Every stone still lodged falls straight down.
    void ShakeAllFalling();

    // The parts and the ball, for the logic and tests.
    OMiniGameUnit* CoachPart(int part);
    OMiniGameBG* Ball();

    int backgrounds = -1, statics = -1, figures = -1, stones = -1, bricks = -1, logos = -1,
        logoFades = -1, balls = -1, animBackgrounds = -1, arrows = -1, coach = -1;
    pos3 PreviousCoachPos; // the body's position before its last move
    OTrueTypeText StoneText;

protected:
    void RefreshEntities() override;
    // Every listed entity but the help picture.
    void PauseEntities(bool pause) override;

private:
    // The position of the body's lamp for a body at (x, y).
    pos2 LampPosition(const OMiniGameUnit& body) const;
    // A stone leaves: its glow stops and it is deleted.
    void DropStone(OMiniGameBG* stone);
    // The stone on the ground, one step.
    void GroundStone(OMiniGameBG* stone);
    void RenderCoach();
};
