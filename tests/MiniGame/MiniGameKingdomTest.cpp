// A mini-game reaches the kingdom only through the kingdom it is handed: its payments, its
// costs, the water mill's well and the figures it reads go there, and gProfile stays as it was.
// The program's kingdom, OProfileKingdom, maps each of those onto a profile record.

#include "IWorld.h"
#include "MiniGameHarness.h"
#include "OFarmWorld.h"
#include "OMiniGameIni.h"
#include "OProfile.h"
#include "OProfileKingdom.h"
#include "OTavernWorld.h"
#include "OWaterMillWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps its own stock and figures and logs each request that changes them as a text line in calls,
// so a test can compare a game's payments, costs, feeding and water settings in order and by
// amount.
class RecordingKingdom final : public IMiniGameKingdom {
public:
    int Stock(eResource resource) const override { return stock.Get(resource); }
    void Pay(eResource resource, int64_t amount) override {
        // Logged as "pay", the resource's name and the amount, e.g. "pay Meal 4", before the
        // stock's own Add applies it.
        calls.push_back("pay " + std::string(sResources::Name(resource)) + " " +
                        std::to_string(amount));
        stock.Add(resource, amount);
    }
    bool CanSpend(const sResourceCost& cost) const override { return stock.CanAfford(cost); }
    void Spend(const sResourceCost& cost) override {
        // One line per resource whose in flag is set, in resource order, then one Pay of the whole
        // cost; the tavern test expects "spend Meal 3" before "spend Flour 6".
        for (int r = 0; r < RESOURCE_COUNT; r++) {
            if (cost.in[r])
                calls.push_back("spend " + std::string(sResources::Name(eResource(r))) + " " +
                                std::to_string(cost.amount[r]));
        }
        stock.Pay(cost);
    }
    void SetWater(int level) override {
        calls.push_back("water " + std::to_string(level));
        stock.Set(RESOURCE_WATER, level);
    }
    sKingdomFigures Figures() const override { return figures; }
    // Shortens the figures' queue by one, so a game that reads Figures() after feeding sees one
    // guest fewer.
    void FeedTavernGuest() override {
        calls.push_back("feed");
        figures.TavernQueueCount--;
    }

    sResources stock;
    sKingdomFigures figures;
    std::vector<std::string> calls;
};

// Builds a world of the given type on the kingdom and creates it at 800 by 600 before handing it
// back.
template <typename World> std::unique_ptr<World> WorldOf(IMiniGameKingdom& kingdom) {
    auto world = std::make_unique<World>(kingdom);
    world->Create(800, 600);
    return world;
}

// Empties the profile's resources, buildings and people before each test and checks afterwards
// that the stock and the tavern queue are still empty: whatever a game paid or fed went to the
// recording kingdom alone.
class KingdomHanded : public testing::Test {
protected:
    KingdomHanded() {
        gProfile.Resources = {};
        gProfile.Buildings = {};
        gProfile.People = {};
    }
    ~KingdomHanded() override {
        EXPECT_EQ(gProfile.Resources, sResources{}) << "the profile's stock is not the game's";
        EXPECT_EQ(gProfile.People.TavernQueueCount, 0);
    }

    RecordingKingdom kingdom;
};

} // namespace

TEST_F(KingdomHanded, TheFarmPaysByTheFiguresOfItsKingdom) {
    MiniGameHarness harness{{"farm"}, true};
    // The sample tuning counts every house and farm as 1: three houses that work and one farm.
    kingdom.figures.NumHouses = 4;
    kingdom.figures.NumFarms = 1;
    gProfile.Buildings.NumHouses = 12; // never read
    auto world = WorldOf<OFarmWorld>(kingdom);
    world->AddResource(gMiniGameIni.Farm.Box1x1, false);
    // Because the figures change between the two calls, each payment reads them anew: 4 meals with
    // everything working, 2 once a farm goes dry and a house is pirated.
    kingdom.figures.NotWateredFarms = 1;
    kingdom.figures.PiratedHouses = 1;
    world->AddResource(gMiniGameIni.Farm.Box1x1, false);
    EXPECT_EQ(kingdom.calls, (std::vector<std::string>{"pay Meal 4", "pay Meal 2"}));
    EXPECT_EQ(kingdom.stock.Meal, 6);
    // The destructor checks only resources and the queue, so the buildings are cleared here.
    gProfile.Buildings = {};
}

TEST_F(KingdomHanded, TheTavernFeedsAndSpendsThroughItsKingdom) {
    MiniGameHarness harness{{"tavern"}};
    // One pizza feeds three and two guests wait: two feed calls follow, but the costs are three
    // guests' worth, Meal 3 × 1 and Flour 3 × 2.
    gMiniGameIni.Tavern.PeopleFedBy1pizza = 3;
    kingdom.figures.TavernQueueCount = 2;
    kingdom.figures.TavernMealCost = 1;
    kingdom.figures.TavernFlourCost = 2;
    kingdom.stock.Meal = 3;
    kingdom.stock.Flour = 5;
    auto world = WorldOf<OTavernWorld>(kingdom);
    EXPECT_TRUE(world->HungryMan());
    EXPECT_TRUE(world->EnoughFood());
    EXPECT_FALSE(world->EnoughFlour()) << "three guests' flour is 6";
    // Cleared so only what FeedPeople asks for is compared.
    kingdom.calls.clear();
    world->FeedPeople();
    EXPECT_EQ(kingdom.calls,
              (std::vector<std::string>{"feed", "feed", "spend Meal 3", "spend Flour 6"}));
    EXPECT_EQ(kingdom.stock.Meal, 0);
    // Flour 5 less 6 ends at 0, as the stock never goes below 0.
    EXPECT_EQ(kingdom.stock.Flour, 0);
    EXPECT_FALSE(world->HungryMan());
}

TEST_F(KingdomHanded, TheWaterMillsWellIsItsKingdomsWater) {
    MiniGameHarness harness{{"watermill"}, true};
    kingdom.stock.Water = 40;
    auto world = WorldOf<OWaterMillWorld>(kingdom);
    // The well starts at the kingdom's stock, and after AllFalling the last request hands the new
    // level back.
    EXPECT_EQ(world->WaterLevel, 40);
    world->AllFalling();
    ASSERT_FALSE(kingdom.calls.empty());
    EXPECT_EQ(kingdom.calls.back(), "water " + std::to_string(world->WaterLevel));
    EXPECT_EQ(kingdom.stock.Water, world->WaterLevel);
}

TEST(ProfileKingdom, MapsTheGamesRequestsOntoItsProfile) {
    OProfile profile;
    profile.Buildings.NumHouses = 3;
    profile.Buildings.NumFarms = 2;
    profile.Resources.Water = 30; // one farm watered
    profile.PiratedFarms = 1;
    profile.PiratedHouses = 2;
    profile.TavernMealCost = 4;
    profile.TavernFlourCost = 5;
    profile.People.TavernQueueCount = 1;
    profile.TavernQueueUnits[0] = sEntityIdentifier{1, 7};
    OProfileKingdom kingdom(profile);

    const sKingdomFigures figures = kingdom.Figures();
    EXPECT_EQ(figures.NumHouses, 3);
    EXPECT_EQ(figures.NumFarms, 2);
    EXPECT_EQ(figures.NotWateredFarms, 1);
    EXPECT_EQ(figures.PiratedFarms, 1);
    EXPECT_EQ(figures.PiratedHouses, 2);
    EXPECT_EQ(figures.TavernQueueCount, 1);
    EXPECT_EQ(figures.TavernMealCost, 4);
    EXPECT_EQ(figures.TavernFlourCost, 5);

    // Feeding moves one guest from the queue to the not-hungry adults and sets that guest's slot
    // id to -1.
    kingdom.FeedTavernGuest();
    EXPECT_EQ(profile.People.TavernQueueCount, 0);
    EXPECT_EQ(profile.People.NotHungryAdults, 1);
    EXPECT_EQ(profile.TavernQueueUnits[0].id, -1);
    kingdom.FeedTavernGuest(); // nobody waits: nothing
    EXPECT_EQ(profile.People.NotHungryAdults, 1);

    // With the kingdom's world, the person fed is looked up there.
    struct PeopleWorld : IWorld {
        OEntity* GetEntity(sEntityIdentifier entity) override {
            asked.push_back(entity);
            return nullptr;
        }
        std::vector<sEntityIdentifier> asked;
    } people;
    OProfileKingdom withWorld(profile, &people);
    profile.People.TavernQueueCount = 1;
    profile.TavernQueueUnits[3] = sEntityIdentifier{1, 9};
    // Slot 0 was cleared before, so the waiting guest at slot 3, id 9, is the one looked up and
    // cleared; the world finding nobody does not keep the slot from being cleared.
    withWorld.FeedTavernGuest();
    EXPECT_EQ(people.asked, (std::vector<sEntityIdentifier>{{1, 9}}));
    EXPECT_EQ(profile.TavernQueueUnits[3].id, -1);

    // The stock's own rules: a payment within the limit, a cost never below 0, the well within
    // 0 and 100.
    profile.Resources.Gold = 9990;
    // 9990 plus 30 is held at MAX_COUNT.
    kingdom.Pay(RESOURCE_GOLD, 30);
    EXPECT_EQ(kingdom.Stock(RESOURCE_GOLD), sResources::MAX_COUNT);
    const sResourceCost cost = sResourceCost{}.With(RESOURCE_GOLD, 10000);
    EXPECT_FALSE(kingdom.CanSpend(cost));
    // Spend goes ahead though CanSpend says no, and the gold stops at 0.
    kingdom.Spend(cost);
    EXPECT_EQ(profile.Resources.Gold, 0);
    kingdom.SetWater(140);
    EXPECT_EQ(profile.Resources.Water, sResources::MAX_WATER);
}
