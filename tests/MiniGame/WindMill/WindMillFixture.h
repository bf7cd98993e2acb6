#pragma once
// A wind-mill world for one test: the "windmill" sample data on headless pictures with NULL
// sheets, recorded particles and sounds, a running game that logs the script callbacks, the
// flour counter at 0 and the clock standing still.

#include "FakeRunningGame.h"
#include "KRandom.h"
#include "MiniGameHarness.h"
#include "OProfile.h"
#include "OWindMillWorld.h"
#include "WindMillRules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class WindMillTest : public testing::Test {
protected:
    WindMillTest() { gProfile.Resources.Flour = 0; }
    ~WindMillTest() override {
        gProfile.Resources.Flour = savedFlour;
        KRandom::script({});
    }

    // A grain of the kind at a place of its own (0, 0: where grains enter).
    OMiniGameBG* Grain(int kind, float x = 0, float y = 0) {
        return world->CreateStandardBG(WindMillProductionName[kind - 1], {x, y, 0});
    }
    // The entities of a list that pass the test, in handle order.
    template <typename T, typename Test> std::vector<T*> All(int list, Test test) {
        return EntitiesOf<T>(*world, list, test);
    }
    std::vector<OMiniGameBG*> Grains() {
        return All<OMiniGameBG>(world->grains, [](auto*) { return true; });
    }
    std::vector<OMiniGameBagBG*> Sacks() {
        return All<OMiniGameBagBG>(world->sacks, [](auto*) { return true; });
    }
    OMiniGameMillStone* Millstone(int matchId) {
        auto found = All<OMiniGameMillStone>(
            world->millstones, [matchId](auto* stone) { return stone->proto->MatchID == matchId; });
        return found.empty() ? nullptr : found.front();
    }
    OMiniGameBG* Static(int objectId) {
        auto found = All<OMiniGameBG>(world->statics,
                                      [objectId](auto* bg) { return bg->ObjectId == objectId; });
        return found.empty() ? nullptr : found.front();
    }
    OMiniGameBG* Recycler() {
        OMiniGameBG* ready = Static(OWindMillWorld::OBJECT_RECYCLER_READY);
        return ready ? ready : Static(OWindMillWorld::OBJECT_RECYCLER_TRAVELLING);
    }
    // Puts the grain on its slot's ring position, as the mouse would.
    void OverSlot(OMiniGameBG* grain, int kind) {
        const OMiniGameMillStone* slot = Millstone(kind);
        grain->position = slot->position;
    }
    // The rows of the world's sound table played since the last call.
    std::vector<int> SoundsPlayed() { return harness.SoundRowsPlayed(world->sounds); }
    // The particle starts since the last call, as "Start P @X,Y gG".
    std::vector<std::string> EffectsStarted() {
        auto starts = harness.particles->Calls("Start");
        harness.particles->Clear();
        return starts;
    }
    int Flour() const { return gProfile.Resources.Flour; }

    int savedFlour = gProfile.Resources.Flour;
    MiniGameHarness harness{{"windmill"}, true};
    std::vector<std::string> events;
    FakeRunningGame game{&events};
    std::unique_ptr<OWindMillWorld> ownWorld = harness.MakeWorld<OWindMillWorld>();
    OWindMillWorld* world = ownWorld.get(); // the test's world, or a logic's
};
