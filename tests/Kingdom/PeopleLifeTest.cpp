// A household's life in one world: a finished house brings a man and a woman, she bears
// children who grow up, get hungry and eat, and who, taking the queued work, build a second
// house as builders and transport workers.

#include "JobKit.h"
#include "OProfile.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class PeopleLife : public JobKit {};

TEST_F(PeopleLife, AHousesChildrenGrowUpEatAndBuildTheNextHouse) {
    KRandom::seed(2026);
    gProfile.HungerPeriod = 40; // hungry after 1600 ticks from a meal
    gProfile.Resources.Meal = 500;
    OBuilding* first = Order("house.ent", 100, "House01");
    ASSERT_EQ(world.units.live, 2) << "the house's man and woman";
    const std::set<int> parents = {world.units[0]->id, world.units[1]->id};

    std::set<int> grownUp, hungry, ate, builders, carriers;
    OBuilding* second = nullptr;
    int ticks = 0;
    while ((!second || second->percent < 100) && ticks++ < 60000) {
        Tick();
        for (OUnit* person : People()) {
            // The grown-up children: adults of the first house other than its parents.
            if (person->IsKid() || parents.count(person->id) || person->home != Id(first))
                continue;
            grownUp.insert(person->id);
            if (person->satiety < 20)
                hungry.insert(person->id);
            else if (hungry.count(person->id) && person->satiety >= 99)
                ate.insert(person->id);
            if (person->job == JOB_BUILDER)
                builders.insert(person->id);
            if (person->job == JOB_TRANSPORT_WORKER)
                carriers.insert(person->id);
        }
        // Once the children have grown up and eaten, the second house is ordered.
        if (!second && ate.size() >= 2) {
            second = Place("house.ent", "House02", 2, {480, 300});
            second->Freeze(false);
            second->SetConstructionPercent(0);
            world.AddBuildingWorkers(Id(second));
        }
    }
    EXPECT_EQ(grownUp.size(), 3u) << "the fourth child never grows up";
    EXPECT_GE(ate.size(), 2u);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->percent, 100);
    EXPECT_FALSE(builders.empty());
    EXPECT_FALSE(carriers.empty());
    EXPECT_EQ(gProfile.People.Adults, 2 + 3 + 2) << "both houses' people and the grown-up";
    EXPECT_LT(gProfile.Resources.Meal, 500);
    EXPECT_EQ(first->percent, 100);
}

} // namespace
