#pragma once
// The wind mill's rules, one step at a time: the first two sacks, new grains while a sack waits
// at the top, full sacks sent away, new sacks while the lift has room, and the end of the game
// once the grain line has stayed jammed for more than four seconds.
//
// Game states: the frame's (OMiniGameLogic); -1 lasts until the first step. While the world is
// paused (help, questions, script dialogs) the play state only refreshes it: no grain, no sack, no
// sack leaving, and the jam is timed afresh after the pause.

#include "OMiniGameLogic.h"
#include "OWindMillGameData.h"
#include "OWindMillWorld.h"

#include <cstdint>
#include <memory>

class OWindMillGameLogic final : public OMiniGameLogic {
public:
    using OMiniGameLogic::OMiniGameLogic;

    // The heights of the two sacks a game starts with.
    static constexpr float FIRST_SACK_Y = 265.19788f;
    static constexpr float SECOND_SACK_Y = 371.99896f;
    // A sack asks for 10 to 9 + this many grains.
    static constexpr int SACK_RANGE = 3;
    // The longest jam, in milliseconds, that the game survives.
    static constexpr uint32_t LONGEST_JAM_MS = 3999;

    // The world (built at 800 x 600) and the data.
    void Create() override;
    // One step; the world refreshes once on every path.
    void Update() override;
    // A new game after a lost one: the world rebuilt, play again, the lift empty.
    void Restart() override;
    OMiniGameWorld* World() override { return world.get(); }

    std::unique_ptr<OWindMillWorld> world;
    std::unique_ptr<OWindMillGameData> data;
    bool Jammed = false;    // the line has been jammed since HaltStart
    uint32_t HaltStart = 0; // KMiscTools::getMilliseconds at the first step of the jam

private:
    void Play();
};
