#pragma once
// A small mini-game on the frame's bases for tests: a game, its logic, data, view and world.
// Its row of the per-game table is the row of the type it is registered for, with the effect
// folder "frame" of the "minigame_frame" sample data, so it takes that game's exit message,
// dialogs, help picture and allowed states. Its world keeps two lists (units, plain pictures)
// and a reward text; its logic goes from -1 to 0 on its first step, otherwise keeps the state
// a test sets, and counts its restarts.

#include "MiniGameInfo.h"
#include "OMiniGame.h"
#include "OMiniGameLogic.h"
#include "OMiniGameView.h"
#include "OMiniGameWorld.h"

#include <memory>

class OMiniGameRewardTxt;

struct TestGameData {
    int rounds = 0; // rounds begun
};

class TestWorld : public OMiniGameWorld {
public:
    TestWorld(const sMiniGameInfo& info, IMiniGameKingdom& kingdom);
    // A unit and a picture of the sample data, and a reward text.
    void Create(unsigned int inWidth, unsigned int inHeight) override;

    int units = -1;
    int pictures = -1;
    OMiniGameRewardTxt* reward = nullptr;

protected:
    void RefreshEntities() override;
};

class TestGameLogic : public OMiniGameLogic {
public:
    using OMiniGameLogic::OMiniGameLogic;

    void Create() override;
    void Update() override;
    void Restart() override;
    OMiniGameWorld* World() override { return world.get(); }

    // The row the test game plays by.
    static sMiniGameInfo info;

    std::unique_ptr<TestWorld> world;
    std::unique_ptr<TestGameData> data;
    int restarts = 0;
    int updates = 0;
};

class TestGameView : public OMiniGameView {
public:
    explicit TestGameView(TestGameLogic& logic) : OMiniGameView(logic, TestGameLogic::info) {}
};

class TestGame : public OMiniGameOf<TestGameLogic, TestGameView> {
public:
    using OMiniGameOf::OMiniGameOf;
};

// Plays the test game by the row of type (folder "frame") and registers it with the kingdom's
// game object for that type; the destructor unregisters it.
class ScopedTestMiniGame {
public:
    explicit ScopedTestMiniGame(eMiniGameType type);
    ~ScopedTestMiniGame();
    ScopedTestMiniGame(const ScopedTestMiniGame&) = delete;
    ScopedTestMiniGame& operator=(const ScopedTestMiniGame&) = delete;

    eMiniGameType type;
};
