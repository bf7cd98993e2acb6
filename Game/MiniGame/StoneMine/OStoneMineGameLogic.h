#pragma once
// The stone mine's rules, one step at a time. A level is drawn at random from the tuning's
// DataFiles level files (not the one played last, when another can be had) and its stones are
// built; play goes on until no stone is left, then the next level comes, the cart keeping its
// body's damage. When only bonuses lie on the ground they sink away; when fewer than 6 stones
// are still lodged they all fall. A cart that falls apart is rebuilt, with a new ball, once the
// flying ball is gone and all its parts have left. There is no game over.
//
// States: -1 a level to load, 0 play, 32 the cart falling apart, and the frame's 4 and 36 (the
// exit asked and its question shown). Ball states: 0 on the cart, 1 flying, 2 gone (a new one
// comes). While the world is paused it only refreshes. The drawn cursor is hidden while the
// ball flies.

#include "OMiniGameLogic.h"
#include "OStoneMineGameData.h"
#include "OStoneMineWorld.h"
#include "pos2.h"

#include <memory>

class OStoneMineGameLogic final : public OMiniGameLogic {
public:
    using OMiniGameLogic::OMiniGameLogic;

    static constexpr int STATE_CART_BROKEN = 32;
    enum eBallState : int {
        BALL_ON_CART = 0,
        BALL_FLYING = 1,
        BALL_GONE = 2,
    };
    // Fewer lodged stones than this all fall.
    static constexpr int FEWEST_LODGED = 6;
    // How often a level is drawn again when it is the one played last.
    static constexpr int LEVEL_REDRAWS = 52;

    // Destroys the world, then the data.
    ~OStoneMineGameLogic() override;

    // The world (built at 800 x 600) and the data; a level to load, the ball on the cart.
    void Create() override;
    // One step; the world refreshes once on every path.
    void Update() override;
    OMiniGameWorld* World() override { return world.get(); }
    // Draws and builds a level; nothing without level files.
    void InitPlayField();
    // In play: a move takes the cart under the mouse, a click launches the ball lying on it.
    void MouseOver(pos2 pos, bool click);

    std::unique_ptr<OStoneMineWorld> world;
    std::unique_ptr<OStoneMineGameData> data;
    int BallState = BALL_ON_CART;
    int LastLevel = -1;
    bool NoLevelLogged = false; // a visit logs a missing level once

private:
    void Play();
    void CartBroken();
    // The drawn cursor shown or hidden, when it is not so already.
    static void ShowCursor(bool show);
    void LogNoLevel(const char* why);
};
