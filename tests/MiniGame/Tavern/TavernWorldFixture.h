#pragma once
// A tavern world for one test: the "tavern" sample data on headless pictures, recorded
// particles and sounds, a running game that logs the script callbacks, and the profile's
// stock, queue and prices put back afterwards.

#include "FakeRunningGame.h"
#include "KRandom.h"
#include "MiniGameHarness.h"
#include "OMiniGameIni.h"
#include "OProfile.h"
#include "OTavernWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The profile's stock, queue and prices, and the generator's script, put back when it goes.
struct SavedTavernProfile {
    SavedTavernProfile() = default;
    ~SavedTavernProfile() {
        gProfile.Resources = stock;
        gProfile.People = people;
        gProfile.TavernMealCost = mealCost;
        gProfile.TavernFlourCost = flourCost;
        KRandom::script({});
    }
    SavedTavernProfile(const SavedTavernProfile&) = delete;
    SavedTavernProfile& operator=(const SavedTavernProfile&) = delete;

    OProfile::sResources stock = gProfile.Resources;
    OProfile::sPeople people = gProfile.People;
    int mealCost = gProfile.TavernMealCost;
    int flourCost = gProfile.TavernFlourCost;
};

// Whether an entity is there and shown, as the world tells it.
inline bool Shown(OEntity* entity) {
    return OTavernWorld::Shown(entity);
}

class TavernWorldTest : public testing::Test {
protected:
    TavernWorldTest() {
        gProfile.Resources = {};
        gProfile.People.TavernQueueCount = 0;
    }
    ~TavernWorldTest() override { world.reset(); }

    // The entities of a list that pass the test, in handle order.
    template <typename T, typename Test> std::vector<T*> All(int list, Test test) {
        return EntitiesOf<T>(*world, list, test);
    }
    OMiniGameBG* Static(int matchId) {
        return world->ByMatch<OMiniGameBG>(world->statics, matchId);
    }
    OMiniGameBG* Order(int matchId) { return world->ByMatch<OMiniGameBG>(world->orders, matchId); }
    OMiniGameUnit* Bowl(int matchId) {
        return world->ByMatch<OMiniGameUnit>(world->bowls, matchId);
    }
    OMiniGameUnit* AnimUnit(int matchId) {
        return world->ByMatch<OMiniGameUnit>(world->units, matchId);
    }
    void Steps(int n) {
        for (int i = 0; i < n; i++)
            world->GameRefresh();
    }
    // An order whose items are the given ingredients (topping ids), the first current. Draws
    // past the list fail the test and go round every ingredient, so the order still fills.
    void OrderOf(const std::vector<int>& toppings) {
        std::vector<int> draws;
        for (int t : toppings)
            draws.push_back(t - 1);
        size_t next = 0;
        int extra = 0;
        FillOrder(PizzeriaOrder, [&] {
            if (next < draws.size())
                return draws[next++];
            if (extra == 0)
                ADD_FAILURE() << "the order took more draws than the toppings given";
            return extra++ % TAVERN_INGREDIENTS;
        });
        PizzeriaOrder[0].current = true;
    }

    SavedTavernProfile saved;
    MiniGameHarness harness{{"tavern"}};
    std::vector<std::string> log;
    FakeRunningGame running{&log};
    std::unique_ptr<OTavernWorld> world = harness.MakeWorld<OTavernWorld>();
};
