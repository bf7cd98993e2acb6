#pragma once
// The stone mine's rules that are arithmetic on positions, speeds and rectangles, as pure
// functions: where the cart stands for a mouse position, the ball against the walls, the cart
// and a brick, the reach of an explosion, how each kind of stone falls from it, and what a stone
// does when it meets the cart. The world (OStoneMineWorld) applies them to its entities.
//
// Positions are screen pixels of the 800 x 600 layout; a rectangle's sides are whole pixels,
// each truncated towards 0.

#include "OMiniGameIni.h"
#include "pos3.h"
#include "sRect.h"

// The screen's width, and the walls the ball turns at (its centre at x 10 or 790).
constexpr int STONEMINE_WIDTH = 800;
constexpr float BALL_LEFT_WALL = 10, BALL_RIGHT_WALL = 790;
// Below this line the ball meets only the cart; at the bottom line it is lost.
constexpr float BALL_CART_ZONE_Y = 500, BALL_LOST_Y = 610;
// The ball's usual speed and the least it flies at, in pixels a step.
constexpr float BALL_USUAL_SPEED = 8, BALL_MIN_SPEED = 2;
// The most a bounce off the moving cart gives the ball sideways.
constexpr float CART_BOUNCE_MAX_SPEED = 12;
// An explosion brings down the stones within this distance (squared: 90 pixels).
constexpr float BLAST_REACH_SQUARED = 8100;

// The x the cart's body takes for a mouse at mouseX, the body's picture (its pivot x and its
// width) kept on the screen.
int CartXForMouse(float mouseX, float pivotX, float width);

// The ball (centre x, y, radius r) as a rectangle.
sRect BallRect(float x, float y, float r);
// An entity's picture as a rectangle about its position, from its pivot.
sRect PivotRect(float x, float y, float pivotX, float pivotY);

// The ball's speed up at the launch, and up or down after every bounce: its file's ScrollSpeedY,
// or the usual 8 pixels a step where that is 0 or less or not a number, and never below 2 pixels
// a step (a ball crawling for hours keeps the Back and Help buttons disabled). The cart catches
// the ball within one step of its top, so it never misses a faster ball.
float BallSpeed(float scrollSpeedY);
// The ball's horizontal speed turns at a wall it is moving into.
bool BallHitsWall(float x, float speedX);
// The cart's body catches a ball coming down: the ball's rectangle overlaps the body's width
// and its bottom lies from the body's top down to reach (the ball's step) below it.
bool CartMeetsBall(const sRect& ball, const sRect& body, float reach);
// The ball's horizontal speed after a bounce off the cart, by the cart's last move d: its
// direction turns back when the cart stood still, else it takes d, within 12 either way.
float CartBounceSpeedX(float d, float speedX);

// How the ball bounces off a brick its rectangle overlaps, by the signs of its speeds.
enum eBrickBounce : int {
    BRICK_NO_HIT = 0,
    BRICK_TURN_Y = 1, // the vertical speed turns
    BRICK_TURN_X = 2, // the horizontal speed turns
};
eBrickBounce BrickBounce(const sRect& ball, const sRect& brick, float ballX, float speedX,
                         float speedY);

// Within an explosion's reach (x, y and z).
bool InBlast(const pos3& stone, const pos3& blast);
// Within the ball's touch: the squared distance below the square of the two radii.
bool Touches(const pos3& stone, float stoneRadius, const pos3& ball, float ballRadius);

// How a stone falls from an explosion: its speeds, gravity and spin (degrees per step), and
// whether a white rock's trail effect runs.
struct sStoneFall {
    float speedX = 3.4f, speedY = 1.8f, gravity = 0.2f, spin = 14;
    bool trail = false;
};
// By the stone's kind (its MatchID): white rocks and the other rocks from the tuning of their
// size, anything else the defaults. A fall speed or gravity the tuning leaves at 0 or below
// (or lacks) keeps its default, so that every blasted stone reaches the ground: gravity only
// acts on a moving stone, so a stone thrown upwards can slow to a speed of exactly 0 at the top
// of its arc and hang there for ever.
sStoneFall StoneFallOf(int kind, const OMiniGameIni::sStonemine& tuning);

// What a stone does when it meets the cart, by its kind (its MatchID).
enum eStoneCatch : int {
    CATCH_PASSES = 0,     // size-5 rocks of sets 2 to 4, and unknown kinds
    CATCH_WHITE_ROCK = 1, // pays its Score, with the script's "OnStoneCaught"
    CATCH_DAMAGES = 2,    // rocks of sets 2 to 4 of sizes 10 to 20
    CATCH_GEM = 3,        // pays its Score
    CATCH_SPEED_2X = 4,
    CATCH_SPEED_3X = 5,
    CATCH_REPAIR = 6,
    CATCH_SPEED_RESET = 7,
};
eStoneCatch StoneCatchOf(int kind);
