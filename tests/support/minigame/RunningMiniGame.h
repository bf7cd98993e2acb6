#pragma once
// Mini-games under the kingdom's own game object: the sample kingdom's mission 1 and the
// mini-game sample data (with the "minigame_frame" subset and any others asked for) in one data
// folder, profile "Player" in "profiles/00", a mission script that records the callbacks the test
// names (and counts the kingdom's seconds in QZ.seconds), particles and sounds recorded, the
// mouse trail running for real.
//
// RunningMiniGameHarness plays the frame's test mini-game by the row of a type;
// RunningGameHarness<Game> plays one of the program's own games, registered as the program
// registers them.

#include "MiniGameHarness.h"
#include "OGame.h"
#include "ScopedProfile.h"
#include "TestMiniGame.h"
#include "pos2.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

class RunningKingdomHarness {
public:
    // callbacks: the script callbacks recorded; by default the enter and exit callbacks of
    // type's game and "OnChestClosed".
    RunningKingdomHarness(eMiniGameType type, std::vector<std::string> callbacks,
                          const std::vector<std::string>& subsets, bool nullSheets);
    ~RunningKingdomHarness();
    RunningKingdomHarness(const RunningKingdomHarness&) = delete;
    RunningKingdomHarness& operator=(const RunningKingdomHarness&) = delete;

    // The entry message of the type from the kingdom view, as a click on the building sends it.
    void Enter();
    // One 20 ms step of the whole tree.
    void Step();
    void Steps(int n) {
        for (int i = 0; i < n; i++)
            Step();
    }
    // Steps until done() holds, at most limit steps; whether it holds then.
    template <typename Done> bool StepUntil(Done done, int limit) {
        for (int i = 0; i < limit && !done(); i++)
            Step();
        return done();
    }
    // The mouse through the main window's event path, at whole pixels.
    void Move(float x, float y) { mg.widgets.win.MouseMove(int(x), int(y)); }
    void Down(float x, float y) { mg.widgets.win.MouseDown(int(x), int(y)); }
    void Up(float x, float y) { mg.widgets.win.MouseUp(int(x), int(y)); }
    void Click(float x, float y) { mg.widgets.win.Click(int(x), int(y)); }
    void Move(pos2 p) { Move(p.x, p.y); }
    void Down(pos2 p) { Down(p.x, p.y); }
    void Up(pos2 p) { Up(p.x, p.y); }
    void Click(pos2 p) { Click(p.x, p.y); }
    // The callbacks recorded since the last call.
    std::vector<std::string> TakeCallbacks();
    // Runs a chunk in the mission's script state.
    bool Lua(const std::string& chunk);
    bool KingdomPaused() const;

    eMiniGameType type;
    ScopedProfile profile;
    MiniGameHarness mg;
    std::vector<std::string> callbacks;
    OGame* game = nullptr;
};

class RunningMiniGameHarness : public RunningKingdomHarness {
public:
    explicit RunningMiniGameHarness(eMiniGameType type, std::vector<std::string> callbacks = {},
                                    const std::vector<std::string>& subsets = {})
        : RunningKingdomHarness(type, std::move(callbacks), subsets, false), testGame(type) {}

    // The running test game, or null.
    TestGame* Game() const { return static_cast<TestGame*>(game->MiniGame(type)); }
    TestGameLogic& Logic() const { return Game()->GameLogic(); }
    TestGameView& View() const { return Game()->GameView(); }

    ScopedTestMiniGame testGame;
};

// The creators of RegisterMiniGames for the life of the object; the ones before come back after.
class ScopedMiniGameRegistration {
public:
    ScopedMiniGameRegistration();
    ~ScopedMiniGameRegistration();
    ScopedMiniGameRegistration(const ScopedMiniGameRegistration&) = delete;
    ScopedMiniGameRegistration& operator=(const ScopedMiniGameRegistration&) = delete;

private:
    std::array<OGame::MiniGameCreator, MINIGAME_TYPE_COUNT> saved{};
};

// One of the program's games (a game of OMiniGameOf) on its sample data subset, "NULL" sheets.
template <class GameClass> class RunningGameHarness : public RunningKingdomHarness {
public:
    RunningGameHarness(eMiniGameType type, const std::string& subset,
                       std::vector<std::string> callbacks = {})
        : RunningKingdomHarness(type, std::move(callbacks), {subset}, true) {}

    // The running game when it is one of GameClass, else null.
    GameClass* Game() const { return dynamic_cast<GameClass*>(game->MiniGame(type)); }
    auto& Logic() const { return Game()->GameLogic(); }
    auto& View() const { return Game()->GameView(); }

    ScopedMiniGameRegistration registration;
};
