#pragma once
// The stone mine player's choice of where the cart goes, a pure function of what is on the
// screen: under the falling stone worth catching that comes down first, else under the ball
// coming down, else, with the ball lying on the cart, under the lowest stone still lodged,
// where it shoots.

#include "pos2.h"

#include <optional>
#include <vector>

// A stone on its way down, moving as a falling picture moves: each step its speeds change by the
// game's fall step (FallStep), then it moves by both.
struct sMineFalling {
    pos2 at;
    pos2 speed;
    float gravity = 0;
    float pivotX = 0; // from its picture's left edge to its position
    float width = 0;  // its picture's
};

struct sMineScene {
    float cartX = 0;                   // the cart's body
    float cartLeft = 0, cartRight = 0; // the body's x stays within these
    float cartTop = 0;                 // stones are taken in the order they come down to it
    float screenWidth = 0;
    // The ball: lying on the cart, or flying (it turns at the walls and meets the cart when its
    // centre comes down to ballMeetY).
    bool ballOnCart = false;
    std::optional<sMineFalling> ballFlying;
    float leftWall = 0, rightWall = 0, ballMeetY = 0;
    std::vector<sMineFalling> wanted; // falling stones worth catching
    std::vector<pos2> lodged;         // stones still lodged in the rock face
};

struct sCartChoice {
    float x = 0;         // where the body goes
    bool launch = false; // shoot the ball from there
};

// Where a falling stone is on the first step that finds it below line: its x and the steps
// until then; nothing when it does not get there within maxSteps.
struct sMineArrival {
    int steps = 0;
    float x = 0;
};
std::optional<sMineArrival> FallTo(const sMineFalling& stone, float line, float screenWidth,
                                   int maxSteps = 2000);

// Where the flying ball (gone down past its highest point) meets the cart's line, turning at the
// walls; nothing while it still rises.
std::optional<float> BallMeetsCartAt(const sMineFalling& ball, float leftWall, float rightWall,
                                     float meetY, int maxSteps = 2000);

sCartChoice StoneMineCart(const sMineScene& scene);
