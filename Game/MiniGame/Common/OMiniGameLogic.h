#pragma once
// What the mini-game frame asks of a game's logic: its state machine's present state, its
// world, and the three operations every game has. Each game's logic derives from it and owns
// its world and its data; it hands its world the kingdom the game was made with.
//
// Shared states: -1 being set up, 0 play, 1 game over reached, 4 exit asked, 35 the failure
// notice shown, 36 the exit question shown; each game adds its own.

class IMiniGameKingdom;
class OMiniGameWorld;

class OMiniGameLogic {
public:
    static constexpr int STATE_SETUP = -1;
    static constexpr int STATE_PLAY = 0;
    static constexpr int STATE_GAME_OVER = 1;
    static constexpr int STATE_EXIT_ASKED = 4;
    static constexpr int STATE_FAILURE_SHOWN = 35;
    static constexpr int STATE_EXIT_SHOWN = 36;

    explicit OMiniGameLogic(IMiniGameKingdom& kingdom) : kingdom(kingdom) {}
    virtual ~OMiniGameLogic() = default;
    OMiniGameLogic(const OMiniGameLogic&) = delete;
    OMiniGameLogic& operator=(const OMiniGameLogic&) = delete;

    // Makes the world (created at 800 × 600) and the data.
    virtual void Create() = 0;
    // One step: the game's rules, with the world's refresh exactly once on every path.
    virtual void Update() = 0;
    // A new round after the game-over notice; the world stays and rebuilds its content.
    virtual void Restart() {}
    // The world, once Create has made it.
    virtual OMiniGameWorld* World() = 0;

    IMiniGameKingdom& kingdom;
    int state = STATE_SETUP;
};
