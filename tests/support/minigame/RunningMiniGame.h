#pragma once
// The test mini-game under the kingdom's own game object, for the frame's tests and the games'
// own: the sample kingdom's mission 1 and the mini-game sample data (with the "minigame_frame"
// subset and any others asked for) in one data folder, profile "Player" in "profiles/00", a
// mission script that records the callbacks the test names (and counts the kingdom's seconds
// in QZ.seconds), particles and sounds recorded, the mouse trail running for real.

#include "MiniGameHarness.h"
#include "OGame.h"
#include "ScopedProfile.h"
#include "TestMiniGame.h"

#include <string>
#include <vector>

class RunningMiniGameHarness {
public:
    // The test game plays by the row of type. callbacks: the script callbacks recorded; by
    // default the game's enter and exit callbacks and "OnChestClosed".
    explicit RunningMiniGameHarness(eMiniGameType type, std::vector<std::string> callbacks = {},
                                    const std::vector<std::string>& subsets = {});
    ~RunningMiniGameHarness();
    RunningMiniGameHarness(const RunningMiniGameHarness&) = delete;
    RunningMiniGameHarness& operator=(const RunningMiniGameHarness&) = delete;

    // The entry message from the kingdom view, as a click on the building sends it.
    void Enter();
    // One 20 ms step of the whole tree.
    void Step();
    // The running test game, or null.
    TestGame* Game() const;
    TestGameLogic& Logic() const { return Game()->GameLogic(); }
    TestGameView& View() const { return Game()->GameView(); }
    // The callbacks recorded since the last call.
    std::vector<std::string> TakeCallbacks();
    // Runs a chunk in the mission's script state.
    bool Lua(const std::string& chunk);
    bool KingdomPaused() const;

    ScopedProfile profile;
    MiniGameHarness mg;
    ScopedTestMiniGame testGame;
    std::vector<std::string> callbacks;
    OGame* game = nullptr;
};
