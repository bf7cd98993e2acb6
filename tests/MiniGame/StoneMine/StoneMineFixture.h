#pragma once
// A stone-mine world for one test: the "stonemine" sample data on headless pictures with NULL
// sheets and its tuning, recorded particles and sounds, the kingdom's Stone at 0, a running game
// that logs the script callbacks, and the clock standing still.

#include "FakeRunningGame.h"
#include "KRandom.h"
#include "MiniGameHarness.h"
#include "OMiniGameIni.h"
#include "OProfile.h"
#include "OStoneMineWorld.h"
#include "StoneMineLevels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Puts a shared value (a prototype's field, the tuning) back as it was when the test ends, however
// it ends.
template <typename T> class Restorer {
public:
    explicit Restorer(T& shared) : value(shared), saved(shared) {}
    ~Restorer() { value = saved; }
    Restorer(const Restorer&) = delete;
    Restorer& operator=(const Restorer&) = delete;

private:
    T& value;
    const T saved;
};

class StoneMineTest : public testing::Test {
protected:
    StoneMineTest() { gProfile.Resources.Stone = 0; }
    ~StoneMineTest() override {
        gProfile.Resources.Stone = savedStone;
        KRandom::script({});
    }

    template <typename T, typename Test> std::vector<T*> All(int list, Test test) {
        return EntitiesOf<T>(*world, list, test);
    }
    std::vector<OMiniGameBG*> Stones() {
        return All<OMiniGameBG>(world->stones, [](auto*) { return true; });
    }
    std::vector<OMiniGameUnit*> Bricks() {
        return All<OMiniGameUnit>(world->bricks, [](auto*) { return true; });
    }
    std::vector<OMiniGameBG*> Balls() {
        return All<OMiniGameBG>(world->balls, [](auto*) { return true; });
    }
    OMiniGameUnit* Part(int part) { return world->CoachPart(part); }
    OMiniGameUnit* Body() { return Part(OStoneMineWorld::PART_BODY); }
    // A stone of the kind at (x, y), as a level builds it; null when none was made.
    OMiniGameBG* Stone(int kind, float x, float y) {
        world->CreateStone(kind, int(x), int(y));
        auto stones = All<OMiniGameBG>(world->stones, [kind, x, y](OMiniGameBG* stone) {
            return stone->proto->MatchID == kind && stone->position.x == x &&
                   stone->position.y == y;
        });
        return stones.empty() ? nullptr : stones.back();
    }
    OMiniGameUnit* Brick(int kind, float x, float y) {
        world->CreateStone(kind, int(x), int(y));
        auto bricks = Bricks();
        return bricks.empty() ? nullptr : bricks.back();
    }
    // The ball flying at (x, y) with the speeds.
    OMiniGameBG* FlyingBall(float x, float y, float speedX, float speedY) {
        OMiniGameBG* ball = world->Ball();
        if (ball) {
            ball->SetPos({x, y});
            ball->SpeedX = speedX;
            ball->SpeedY = speedY;
        }
        return ball;
    }
    // The rows of the world's sound table played since the last call.
    std::vector<int> SoundsPlayed() { return harness.SoundRowsPlayed(world->sounds); }
    // The particle starts since the last call, as "@X,Y gG" (the prototype left out).
    std::vector<std::string> EffectsStarted() {
        std::vector<std::string> starts;
        for (const std::string& call : harness.particles->Calls("Start"))
            starts.push_back(call.substr(call.find('@')));
        harness.particles->Clear();
        return starts;
    }
    std::vector<std::string> TakeLog() {
        auto taken = log;
        log.clear();
        return taken;
    }

    int savedStone = gProfile.Resources.Stone;
    MiniGameHarness harness{{"stonemine"}, true};
    std::vector<std::string> log;
    FakeRunningGame running{&log};
    std::unique_ptr<OStoneMineWorld> ownWorld = harness.MakeWorld<OStoneMineWorld>();
    OStoneMineWorld* world = ownWorld.get(); // the test's world, or a logic's
};
