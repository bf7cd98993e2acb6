#pragma once
// A running game for tests below the kingdom: installed as gRunningGame for the life of the
// object (the previous one put back afterwards), it writes the callbacks raised into a log
// ("event OnChestClosed"), and answers the questions from its fields. onEvent runs after an
// event is logged, as a script callback would. With a world attached, the airship is started
// in it, as the kingdom's clock does.

#include "IRunningGame.h"

#include <functional>
#include <string>
#include <vector>

class FakeRunningGame final : public IRunningGame {
public:
    explicit FakeRunningGame(std::vector<std::string>* log) : log(log), previous(gRunningGame) {
        gRunningGame = this;
    }
    ~FakeRunningGame() { gRunningGame = previous; }
    FakeRunningGame(const FakeRunningGame&) = delete;
    FakeRunningGame& operator=(const FakeRunningGame&) = delete;

    void CallEventFunction(const char* name) override {
        log->push_back(std::string("event ") + name);
        if (onEvent)
            onEvent(name);
    }
    uint64_t GetTick() const override { return tick; }
    bool IsKingdomViewHidden() const override { return kingdomViewHidden; }
    bool IsMiniGameActive(int type) const override {
        return miniGamesActive && type >= 1 && type <= 7;
    }
    bool ShowMiniGameMessageStrip(const char* key) override {
        log->push_back(std::string("strip ") + key);
        return true;
    }
    void UnFreezePostEffect(const char* part) override {
        log->push_back(std::string("unfreeze ") + part);
        if (unfreeze)
            unfreeze(part);
    }

    std::vector<std::string>* log;
    std::function<void(const std::string& name)> onEvent;
    uint64_t tick = 0;
    bool kingdomViewHidden = false;
    bool miniGamesActive = true; // the script has allowed every mini-game

    // Starts post effects in a kingdom world (not owned). A template, so that tests below the
    // kingdom never see the world's class.
    template <class World> void AttachWorld(World& world) {
        unfreeze = [&world](const char* part) { world.UnFreezePostEffect(part); };
    }

private:
    IRunningGame* previous;
    std::function<void(const char*)> unfreeze;
};
