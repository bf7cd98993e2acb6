#pragma once
// A running game for tests below the kingdom: installed as gRunningGame for the life of the
// object (the previous one put back afterwards), it writes the callbacks raised and the pauses
// asked for into a log ("event OnChestClosed", "pause 1"), and answers the questions from its
// fields. onEvent runs after an event is logged, as a script callback would. With a world set,
// entities are looked up in it and the airship is started in it, as the kingdom's clock does.

#include "IRunningGame.h"
#include "OWorld.h"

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
    bool IsMiniGameActive(int type) const override { return type >= 1 && type <= 7; }
    bool ShowMiniGameMessageStrip(const char* key) override {
        log->push_back(std::string("strip ") + key);
        return true;
    }
    void SetPause(bool pause) override { log->push_back(pause ? "pause 1" : "pause 0"); }
    OEntity* GetEntity(const sEntityIdentifier& id) override {
        return world ? world->GetEntity(id) : nullptr;
    }
    void UnFreezePostEffect(const char* part) override {
        log->push_back(std::string("unfreeze ") + part);
        if (world)
            world->UnFreezePostEffect(part);
    }

    std::vector<std::string>* log;
    std::function<void(const std::string& name)> onEvent;
    uint64_t tick = 0;
    bool kingdomViewHidden = false;
    OWorld* world = nullptr; // not owned

private:
    IRunningGame* previous;
};
