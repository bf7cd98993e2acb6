// Orbs and pirates: what an orb yields and for how long, the tavern's feeding, when a building
// refuses an orb, the pirates' flight and cure, and the world's count of pirated farms.

#include "BuildingKit.h"
#include "OParticleFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The buildings' kit plus a helper that runs many world ticks in a row.
class Production : public BuildingKit {
protected:
    void Ticks(int count) {
        for (int i = 0; i < count; i++)
            Tick();
    }
};

TEST_F(Production, AnOrbYieldsEveryFiftyTicksForItsDurationAndEndsOnceInTheThirdPass) {
    OBuilding* mill = Order("sawmill.ent", 100, "SawMill");
    gProfile.Resources.Wood = 7;
    // Orb 3 on a finished mill: 5000 production ticks, one active orb, and OnOrbUsed as the last
    // event logged.
    ASSERT_TRUE(mill->StartOrb(3));
    EXPECT_EQ(mill->orbType, 3);
    EXPECT_EQ(mill->productionTicks, 5000);
    EXPECT_EQ(gProfile.MerchantItem.ActiveOrbCount, 1);
    EXPECT_EQ(Events().back(), "event OnOrbUsed");
    // Wood grows by 5 every 50 ticks. After 4999 ticks, 99 yields have come (7 + 495 = 502). Tick
    // 5000 brings the 100th yield and ends the count at 0.
    Ticks(4999);
    EXPECT_EQ(gProfile.Resources.Wood, 7 + 99 * 5);
    Tick();
    EXPECT_EQ(gProfile.Resources.Wood, 7 + 100 * 5);
    EXPECT_EQ(mill->productionTicks, 0);
    // The icon blinked faster in the last 15, 10 and 5 seconds.
    EXPECT_FLOAT_EQ(std::fabs(mill->productionBlinkSpeed), 0.16f);
    // Fifty more ticks yield nothing, yet orbType stays 3 until Render3 runs.
    Ticks(50);
    EXPECT_EQ(gProfile.Resources.Wood, 7 + 100 * 5) << "nothing after the orb";
    EXPECT_EQ(mill->orbType, 3) << "the drawing pass ends it";
    // Render3 is called twice, but the active count drops only once, from 1 to 0.
    mill->Render3();
    mill->Render3();
    EXPECT_EQ(mill->orbType, 0);
    EXPECT_EQ(gProfile.MerchantItem.ActiveOrbCount, 0) << "given back once";

    // A frozen building's orb ends in the pass, once, even with ticks left.
    OBuilding* other = Order("sawmill.ent", 100);
    // The first orb was given back, so this one raises the count to 1 again. Freezing the building
    // and calling Render3 twice ends it with ticks still left, and the count goes down by only
    // one.
    ASSERT_TRUE(other->StartOrb(1));
    other->Freeze(true);
    other->Render3();
    other->Render3();
    EXPECT_EQ(other->orbType, 0);
    EXPECT_EQ(other->productionTicks, 0);
    EXPECT_EQ(gProfile.MerchantItem.ActiveOrbCount, 0);
}

TEST_F(Production, EachBuildingYieldsItsResourceWithinTheStockLimits) {
    struct Case {
        const char* proto;
        // A member pointer picks the stock that each case reads and sets.
        int OProfile::sResources::*resource;
        int before, after; // over 50 ticks
    };
    const Case cases[] = {
        {"sawmill.ent", &OProfile::sResources::Wood, 10, 15},
        {"goldmine.ent", &OProfile::sResources::Gold, 10, 15},
        {"stonemine.ent", &OProfile::sResources::Stone, 10, 15},
        {"windmill.ent", &OProfile::sResources::Flour, 10, 15},
        {"watermill.ent", &OProfile::sResources::Water, 10, 15},
        {"sawmill.ent", &OProfile::sResources::Wood, 9998, 9999},
        {"watermill.ent", &OProfile::sResources::Water, 98, 100},
        {"tavern.ent", &OProfile::sResources::Meal, 10, 10},
    };
    for (const Case& c : cases) {
        world.RemoveAllEntities();
        OBuilding* building = Order(c.proto, 100);
        ASSERT_TRUE(building->StartOrb(1)) << c.proto;
        gProfile.Resources.*c.resource = c.before;
        // Each case's 50 ticks start from clock 0, with a fresh building from RemoveAllEntities.
        game.tick = 0;
        Ticks(50);
        EXPECT_EQ(gProfile.Resources.*c.resource, c.after) << c.proto << " from " << c.before;
    }
}

TEST_F(Production, AFarmShortOfWaterYieldsThreeMeal) {
    OBuilding* farm = Order("farm.ent", 100, "Farm01");
    ASSERT_TRUE(farm->StartOrb(2));
    gProfile.Resources.Meal = 0;
    gProfile.Resources.Water = 100;
    // Render3 is called before each batch of ticks. With water at 100, 50 ticks yield 5 meal. With
    // water at 10, the pass sets warnWater and 50 ticks yield 3 (5 → 8).
    farm->Render3();
    Ticks(50);
    EXPECT_EQ(gProfile.Resources.Meal, 5);
    gProfile.Resources.Water = 10;
    farm->Render3();
    EXPECT_TRUE(farm->warnWater);
    Ticks(50);
    EXPECT_EQ(gProfile.Resources.Meal, 8);
}

TEST_F(Production, ATavernUnderAnOrbFeedsOneWaitingPersonEvery250TicksWhileStocksLast) {
    OBuilding* tavern = Order("tavern.ent", 100, "Tavern");
    ASSERT_TRUE(tavern->StartOrb(5));
    OProfile::sResources& stock = gProfile.Resources;
    // Meal 5 and flour 1: enough for one feeding. The queue holds units 4, 5 and 6.
    stock.Meal = 5;
    stock.Flour = 1;
    gProfile.People.TavernQueueCount = 3;
    gProfile.TavernQueueUnits[0] = {ENTITY_UNIT, 4};
    gProfile.TavernQueueUnits[1] = {ENTITY_UNIT, 5};
    gProfile.TavernQueueUnits[2] = {ENTITY_UNIT, 6};
    Ticks(249);
    EXPECT_EQ(gProfile.People.TavernQueueCount, 3);
    // The 250th tick feeds the front of the queue. It clears slot 0 and takes one meal and the one
    // flour.
    Tick();
    EXPECT_EQ(gProfile.People.TavernQueueCount, 2);
    EXPECT_EQ(gProfile.TavernQueueUnits[0], sEntityIdentifier{});
    EXPECT_EQ(stock.Meal, 4);
    EXPECT_EQ(stock.Flour, 0);
    // With no flour, the next 250 ticks feed nobody.
    Ticks(250);
    EXPECT_EQ(gProfile.People.TavernQueueCount, 2) << "no flour left";
    stock.Flour = 9;
    // With flour restocked but an empty queue, meal stays at 4.
    gProfile.People.TavernQueueCount = 0;
    Ticks(250);
    EXPECT_EQ(stock.Meal, 4) << "nobody waits";
}

TEST_F(Production, BuildingsRefuseOrbsTheyCannotTake) {
    struct Case {
        const char* what;
        const char* proto;
        int mission;
        // Sets the game's mini-games switch, which the mission 2 rows turn around: the locked saw
        // mill is accepted and the unlocked windmill is refused.
        bool active; // the script has allowed the mini-games
        float percent;
        bool pirated, secondOrb;
        bool accepted;
    };
    const Case cases[] = {
        {"a finished saw mill", "sawmill.ent", 1, true, 100, false, false, true},
        {"a second orb", "sawmill.ent", 1, true, 100, false, true, false},
        {"unfinished", "sawmill.ent", 1, true, 99, false, false, false},
        {"pirated", "sawmill.ent", 1, true, 100, true, false, false},
        {"a house", "house.ent", 1, true, 100, false, false, false},
        {"a locked mill", "windmill.ent", 1, false, 100, false, false, false},
        {"mission 2: the locked saw mill", "sawmill.ent", 2, false, 100, false, false, true},
        {"mission 2: any other", "windmill.ent", 2, true, 100, false, false, false},
    };
    for (const Case& c : cases) {
        world.RemoveAllEntities();
        gProfile.Mission = c.mission;
        game.miniGamesActive = c.active;
        OBuilding* building = Order(c.proto, 100);
        building->percent = c.percent;
        building->pirated = c.pirated;
        // Reset for each case, so the check sees only this StartOrb call.
        gProfile.MerchantItem.ActiveOrbCount = 0;
        if (c.secondOrb) {
            // A running orb, type 4 with 77 ticks, that a refused second orb must leave as it is.
            building->orbType = 4;
            building->productionTicks = 77;
        }
        const int typeBefore = building->orbType;
        EXPECT_EQ(building->StartOrb(1), c.accepted) << c.what;
        EXPECT_EQ(building->orbType, c.accepted ? 1 : typeBefore) << c.what;
        EXPECT_EQ(gProfile.MerchantItem.ActiveOrbCount, c.accepted ? 1 : 0) << c.what;
        if (!c.accepted) {
            EXPECT_EQ(building->productionTicks, c.secondOrb ? 77 : 0) << c.what;
        }
    }
    // Orb numbers above 5 are refused.
    EXPECT_FALSE(Order("sawmill.ent", 100)->StartOrb(6)) << "there are five orbs";
}

TEST_F(Production, PiratesFlyFor250TicksAndOnlyTheirPotionCuresThem) {
    OBuilding* mill = Order("sawmill.ent", 100);
    // Pirates with id 2 leave from (100, 50): the spline starts there and the flight particle is
    // made.
    mill->StartPirating({100, 50}, 2);
    EXPECT_TRUE(mill->pirated);
    EXPECT_EQ(mill->pirateId, 2);
    EXPECT_TRUE(mill->pirateEffectPending);
    ASSERT_NE(mill->splineParticle, -1);
    EXPECT_EQ(mill->spline.point.x, 100);
    EXPECT_EQ(mill->spline.point.y, 50);
    // After 249 ticks they have not arrived: no effect, no sound, and the flight particle is still
    // at the spline point.
    Ticks(249);
    EXPECT_FALSE(mill->pirateEffectOn);
    EXPECT_EQ(Played(SOUND_PIRATE_REACH_BUILDING), 0u);
    const OParticle* flying = gParticleFrame.GetParticle(mill->splineParticle);
    ASSERT_NE(flying, nullptr);
    EXPECT_NEAR(flying->x, mill->spline.point.x, 0.01);
    // Tick 250 moves the spline point to the mill. It turns the effect on, starts the pirate
    // particle, stops the flight emitter and plays the arrival sound once.
    Tick();
    EXPECT_TRUE(mill->pirateEffectOn);
    EXPECT_FALSE(mill->pirateEffectPending);
    EXPECT_NEAR(mill->spline.point.x, mill->position.x, 0.01);
    EXPECT_NEAR(mill->spline.point.y, mill->position.y, 0.01);
    EXPECT_NE(mill->pirateParticle, -1);
    EXPECT_FALSE(gParticleFrame.GetParticle(mill->splineParticle)->emitting);
    EXPECT_EQ(Played(SOUND_PIRATE_REACH_BUILDING), 1u);
    // The warning is seen only after Render3 runs.
    mill->Render3();
    EXPECT_TRUE(mill->warnPirates);

    // A different pirate id is refused and plays no sound. The matching id cures the mill, puts
    // spline.t back to 0, stops the particle and plays the potion sound.
    EXPECT_FALSE(mill->StopPirating(3));
    EXPECT_TRUE(mill->pirated);
    EXPECT_EQ(Played(SOUND_PIRATE_CURE_WITH_POTION), 0u);
    EXPECT_TRUE(mill->StopPirating(2));
    EXPECT_FALSE(mill->pirated || mill->pirateEffectOn);
    EXPECT_EQ(mill->spline.t, 0);
    EXPECT_FALSE(gParticleFrame.GetParticle(mill->pirateParticle)->emitting);
    EXPECT_EQ(Played(SOUND_PIRATE_CURE_WITH_POTION), 1u);
}

TEST_F(Production, StartingThePalaceCuresEveryPiratedBuilding) {
    OBuilding* tavern = Order("tavern.ent", 100);
    tavern->StartPirating({0, 0}, 5);
    // 250 ticks let the pirates arrive. Meal at 0 then adds the meal warning.
    Ticks(250);
    gProfile.Resources.Meal = 0;
    tavern->Render3();
    EXPECT_TRUE(tavern->warnPirates && tavern->warnMeal);
    // With the palace phase set, the next Render3 cures the tavern and clears all four warnings.
    gProfile.Buildings.PalacePhase = 1;
    tavern->Render3();
    EXPECT_FALSE(tavern->pirated);
    EXPECT_FALSE(tavern->warnPirates || tavern->warnMeal || tavern->warnFlour || tavern->warnWater);
    EXPECT_EQ(Played(SOUND_PIRATE_CURE_WITH_POTION), 1u);
}

TEST_F(Production, TheWorldCountsPiratedFarmsEveryTick) {
    OBuilding* farm = Order("farm.ent", 100, "Farm01");
    OBuilding* mill = Order("sawmill.ent", 100);
    Tick();
    EXPECT_EQ(gProfile.PiratedFarms, 0);
    // Both are pirated, but only the farm counts in PiratedFarms, and PiratedHouses stays at 0.
    farm->StartPirating({0, 0}, 1);
    mill->StartPirating({0, 0}, 1);
    Tick();
    EXPECT_EQ(gProfile.PiratedFarms, 1);
    EXPECT_EQ(gProfile.PiratedHouses, 0) << "houses open no mini-game";
    EXPECT_TRUE(world.IsAnyPiratedBuilding());
    farm->StopPirating(1);
    Tick();
    EXPECT_EQ(gProfile.PiratedFarms, 0);
    // The mill is still pirated, but once it is frozen the world reports no pirated building.
    mill->Freeze(true);
    EXPECT_FALSE(world.IsAnyPiratedBuilding()) << "frozen buildings do not count";
}

TEST_F(Production, ThePalaceFireworkSetsItsFlagEvenWithoutItsEffect) {
    OBuilding* palace = Order("palace.ent", 0, "Palace");
    // The firework stands at (404, 219), with its flag set and the firework sound played once.
    palace->PlayPalaceCompletedParticle();
    EXPECT_TRUE(palace->fireworkStarted);
    EXPECT_NE(palace->completedParticle, -1);
    EXPECT_EQ(Played(SOUND_FIREWORK), 1u);
    const OParticle* firework = gParticleFrame.GetParticle(palace->completedParticle);
    ASSERT_NE(firework, nullptr);
    EXPECT_EQ(firework->x, 404);
    EXPECT_EQ(firework->y, 219);

    // The effect's file is removed and the prototypes unloaded, so the next palace gets no
    // particle (-1) but still sets its flag.
    std::filesystem::remove(kingdom.folders.Data("effects/palace_completed.pfx"));
    gParticleFrame.UnloadPrototypes();
    OBuilding* other = Order("palace.ent", 0, "Palace");
    other->PlayPalaceCompletedParticle();
    EXPECT_EQ(other->completedParticle, -1);
    EXPECT_TRUE(other->fireworkStarted);
}

} // namespace
