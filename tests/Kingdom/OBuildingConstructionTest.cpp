// Buildings rising and completing: the construction rate, the start and completion events and
// sounds, the people and jobs a completion brings, the palace's phases, and what a frozen site
// and the screen saver hold.

#include "BuildingKit.h"
#include "KRandom.h"
#include "OParticleFrame.h"
#include "OUnit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Adds nothing to the buildings' kit, so each test starts with a fresh 800 × 600 world, an empty
// event log and the sounds recorded.
class Construction : public BuildingKit {};

using Log = std::vector<std::string>;

// At 1/30 % a tick with four builders, 3000 steps make 100 %, and two builders halve the rate.
// Each case runs to the tick before its completing tick and checks the percent is still below 100,
// then runs one more tick and checks that exactly 100 was stored.
TEST_F(Construction, WorkersRaiseThePercentAndTheStepPastTheEndStoresExactly100) {
    // The saw mill takes 60 s with its 4 builders: 1/30 % a tick with all of them.
    struct Case {
        int workers;
        int ticks; // the tick that completes it
    };
    for (const Case& c : {Case{4, 3001}, Case{2, 6000}}) {
        OBuilding* mill = Order("sawmill.ent", 0, "SawMill");
        // No builder people are made: the workers count alone sets the rate.
        mill->workers = c.workers;
        for (int tick = 1; tick < c.ticks; tick++)
            Tick();
        EXPECT_LT(mill->percent, 100) << c.workers;
        Tick();
        EXPECT_EQ(mill->percent, 100) << c.workers;
        EXPECT_EQ(mill->workers, 0) << "the builders are released";
        // The finished mill is deleted and one tick destroys it, so the next case's mill is the
        // only site.
        mill->Delete();
        Tick();
    }
    // Ordered, and so unfrozen, but with no workers set.
    OBuilding* idle = Order("sawmill.ent");
    for (int tick = 0; tick < 200; tick++)
        Tick();
    EXPECT_EQ(idle->percent, 0) << "no workers, no progress";
}

// The start event and its sound are checked after two ticks. The completion event, its strip and
// its sound come only after the ticks that bring the percent to 100.
TEST_F(Construction, StartAndCompletionAreAnnouncedOnceWithTheirSounds) {
    OBuilding* mill = Order("sawmill.ent", 0, "SawMill");
    Tick();
    Tick();
    EXPECT_EQ(Events(), (Log{"event OnBuildingStarted_SawMill"}));
    EXPECT_EQ(Played(SOUND_BUILD_START), 1u);
    mill->workers = 4;
    while (mill->percent < 100)
        Tick();
    EXPECT_EQ(Events(),
              (Log{"event OnBuildingCompleted_SawMill", "strip mg_building_completed_sawmill"}));
    EXPECT_EQ(Played(SOUND_BUILD_FINISHED), 1u);
    // A finished saw mill queues exactly one job: JOB_SAWMILL, aimed at this mill.
    ASSERT_EQ(world.jobs.size(), 1u);
    EXPECT_EQ(world.jobs[0].state, JOB_SAWMILL);
    EXPECT_EQ(world.jobs[0].target, (sEntityIdentifier{ENTITY_BUILDING, mill->id}));

    // Ordered half built: never "started"; ordered finished: complete at once, without sound.
    Order("sawmill.ent", 50, "Half");
    // The tick that follows an order at 50 % logs nothing: the site is never announced as started.
    Tick();
    EXPECT_EQ(Events(), Log{});
    // An order at 100 % completes inside Order, with no tick. The finished-sound count stays at 1
    // from the first mill, so this completion plays nothing.
    Order("tavern.ent", 100, "Tavern");
    EXPECT_EQ(Events(),
              (Log{"event OnBuildingCompleted_Tavern", "strip mg_building_completed_tavern"}));
    EXPECT_EQ(Played(SOUND_BUILD_FINISHED), 1u);
    EXPECT_TRUE(gProfile.Buildings.TavernCompleted);
}

TEST_F(Construction, AHouseBringsAManAndAWomanInvisibleAtItsEntrance) {
    // In mission 1 the man's satiety is 20 plus a draw. The draws are scripted so that it comes
    // out as 20 + 14 = 34.
    gProfile.Mission = 1;
    OBuilding* house = Place("house.ent", "House03", 3);
    house->Freeze(false);
    // The man's three draws, his satiety, the woman's three draws.
    KRandom::script({0, 0, 0, 14, 0, 0, 0});
    // Completing the house makes both people at once and uses exactly the seven scripted draws, so
    // none are left over.
    house->SetConstructionPercent(100);
    EXPECT_EQ(KRandom::scriptLeft(), 0);
    ASSERT_EQ(world.units.live, 2);
    // Slot order: the man is made first, then the woman.
    OUnit* man = world.units[0];
    OUnit* woman = world.units[1];
    const sEntityIdentifier home{ENTITY_BUILDING, house->id};
    const pos2 entrance = house->GetPos(BPOS_ENTRANCE);
    for (OUnit* person : {man, woman}) {
        EXPECT_FALSE(person->visible);
        EXPECT_EQ(person->home, home);
        EXPECT_EQ(person->jobTarget, home);
        EXPECT_EQ(person->position.x, entrance.x);
        EXPECT_EQ(person->position.y, entrance.y);
    }
    EXPECT_TRUE(man->IsMan() && woman->IsWoman());
    EXPECT_EQ(man->job, JOB_HOUSE_GARDEN_WELCOME);
    EXPECT_EQ(woman->job, JOB_HOUSE_INSIDE_WELCOME);
    EXPECT_EQ(man->satiety, 34) << "20 + 14 in the first mission";
    EXPECT_EQ(woman->satiety, 100);
    EXPECT_EQ(gProfile.People.Males, 1);
    EXPECT_EQ(gProfile.People.Females, 1);
    EXPECT_EQ(gProfile.People.Adults, 2);
    EXPECT_TRUE(gProfile.Buildings.House03Completed);
    EXPECT_FALSE(gProfile.Buildings.House01Completed);
    // Unlike the mill and the tavern, a house logs no strip line.
    EXPECT_EQ(Events(), Log{"event OnBuildingCompleted_House03"}) << "a house opens no game";

    // A farm's man is a newcomer without work; outside the first mission satiety stays.
    gProfile.Mission = 4;
    // The farm brings two more people, in slots 2 and 3. The man's satiety stays at 100 in mission
    // 4.
    Order("farm.ent", 100, "Farm01");
    ASSERT_EQ(world.units.live, 4);
    EXPECT_EQ(world.units[2]->job, JOB_UNEMPLOYED_WELCOME);
    EXPECT_EQ(world.units[2]->satiety, 100);
    EXPECT_EQ(world.units[3]->job, JOB_HOUSE_INSIDE_WELCOME);
    EXPECT_EQ(gProfile.People.Adults, 4);
}

TEST_F(Construction, MillsAskForTheirWorkersAtTheBackOfTheQueue) {
    struct Case {
        const char* proto;
        std::vector<eJobState> jobs;
    };
    const Case cases[] = {
        {"windmill.ent", {JOB_BUILDER, JOB_WINDMILL, JOB_WINDMILL}},
        {"sawmill.ent", {JOB_BUILDER, JOB_SAWMILL}},
        {"goldmine.ent", {JOB_BUILDER}},
        {"watermill.ent", {JOB_BUILDER}},
        {"tavern.ent", {JOB_BUILDER}},
    };
    for (const Case& c : cases) {
        world.jobs.clear();
        // One builder job is queued before the completion, so the test can see where the
        // building's own jobs are added. A windmill adds two jobs behind it, a saw mill one, and
        // the others none.
        world.AddNewJob(JOB_BUILDER, {}, false);
        Order(c.proto, 100);
        std::vector<eJobState> queued;
        for (const OWorld::sJob& job : world.jobs)
            queued.push_back(job.state);
        EXPECT_EQ(queued, c.jobs) << c.proto;
    }
    EXPECT_TRUE(gProfile.Buildings.WindMillCompleted);
}

TEST_F(Construction, ThePalaceGoesThroughFivePhases) {
    OBuilding* palace = Order("palace.ent", 0, "Palace");
    gProfile.Buildings.PalacePhase = 1; // the palace order starts phase 1
    palace->workers = 6;
    OProfile::sBuildings& built = gProfile.Buildings;
    for (int phase = 1; phase <= 5; phase++) {
        SCOPED_TRACE(phase);
        // Each phase is taken through 50 % and then 100 %.
        palace->SetConstructionPercent(50);
        palace->SetConstructionPercent(100);
        EXPECT_EQ(built.PalacePhasesBuilt, phase);
        // Worked through: phase 3 leads to 4, phase 4 to 5, and phase 5 stays at 5.
        // PaalaceFinished turns true when phase 4 completes. Phases 1–4 put the percent back to 0
        // and keep the six workers. The fifth phase stores 100 and releases them.
        EXPECT_EQ(built.PalacePhase, std::min(phase + 1, 5));
        EXPECT_EQ(built.PalaceFinished, phase >= 4) << "set when the fifth phase begins";
        EXPECT_EQ(palace->percent, phase < 5 ? 0 : 100);
        EXPECT_EQ(palace->workers, phase < 5 ? 6 : 0) << "the builders go on";
        EXPECT_EQ(Events(), Log{"event OnBuildingCompleted_PalacePhase0" + std::to_string(phase)});
        EXPECT_EQ(Played(SOUND_PALACE_FINISHED), phase < 5 ? 0u : 1u);
    }
    EXPECT_EQ(Played(SOUND_BUILD_FINISHED), 0u);
}

TEST_F(Construction, AFrozenSiteHoldsNothingAndTheScreenSaverHoldsConstructionAndOrbs) {
    // Place alone leaves the site frozen, since only Order unfreezes it. A percent forced to 40 is
    // back at 0 after one tick, with no start event and no sound.
    OBuilding* site = Place("house.ent");
    site->percent = 40;
    Tick();
    EXPECT_EQ(site->percent, 0) << "a frozen site is back at 0";
    EXPECT_EQ(Events(), Log{});
    EXPECT_EQ(Played(SOUND_BUILD_START), 0u);

    // A house rising with two workers and a finished mill running orb 1, with its 5000 production
    // ticks. Wood is at 0 so that any yield would show.
    OBuilding* house = Order("house.ent", 10);
    house->workers = 2;
    OBuilding* mill = Order("sawmill.ent", 100);
    ASSERT_TRUE(mill->StartOrb(1));
    gProfile.Resources.Wood = 0;
    gProfile.ScreenSaverActive = true;
    for (int tick = 0; tick < 100; tick++)
        Tick();
    EXPECT_EQ(house->percent, 10);
    EXPECT_EQ(mill->productionTicks, 5000);
    EXPECT_EQ(gProfile.Resources.Wood, 0);
    gProfile.ScreenSaverActive = false;
    // With the screen saver off, a single tick moves both the house's percent and the mill's orb
    // count again.
    Tick();
    EXPECT_GT(house->percent, 10);
    EXPECT_EQ(mill->productionTicks, 4999);
}

TEST_F(Construction, SpecialBuildingsGrowThroughTheirPicturesAndTheVortexGoesOutAfter1000Ticks) {
    // Placed without Order and still unfrozen. The case table puts 0–33 % in picture 0, 34–66 % in
    // picture 1 and 67 % in picture 2.
    OBuilding* special = Place("special.ent", "Special");
    EXPECT_FALSE(special->IsFrozen()) << "special buildings start unfrozen";
    struct Case {
        float percent;
        float phase;
    };
    for (const Case& c : {Case{0, 0}, Case{33, 0}, Case{34, 1}, Case{66, 1}, Case{67, 2}}) {
        special->percent = c.percent;
        Tick();
        EXPECT_EQ(special->specialPhase, c.phase) << c.percent;
        EXPECT_FALSE(special->IsFrozen());
    }
    // The log is cleared here so that the check below sees only the completion's event.
    Events();
    special->SetConstructionPercent(100);
    Tick();
    // Unlike the frozen site above, which went back to 0, this building freezes and still keeps
    // 100 %.
    EXPECT_TRUE(special->IsFrozen()) << "finished, it freezes itself";
    EXPECT_EQ(special->specialPhase, 2);
    EXPECT_EQ(special->percent, 100) << "a frozen special building keeps its percent";
    EXPECT_TRUE(gProfile.Buildings.SpecialBuildingCompleted);
    EXPECT_EQ(Events(), Log{"event OnBuildingCompleted_Special"});

    // After the completion, the first tick places the burst at the vortex's position.
    OBuilding* vortex = Place("wortex.ent", "Wortex");
    vortex->SetConstructionPercent(100);
    Tick();
    ASSERT_NE(vortex->wortexParticle, -1);
    const OParticle* burst = gParticleFrame.GetParticle(vortex->wortexParticle);
    EXPECT_EQ(burst->x, vortex->position.x);
    EXPECT_EQ(burst->y, vortex->position.y);
    // Ticks 2 to 999 make 999 ticks in all: the vortex is still unfrozen. Tick 1000 freezes it,
    // and the tick after that kills its particle.
    for (int tick = 2; tick < 1000; tick++)
        Tick();
    EXPECT_FALSE(vortex->IsFrozen());
    Tick();
    EXPECT_TRUE(vortex->IsFrozen());
    EXPECT_EQ(vortex->wortexTicks, 1000);
    Tick();
    EXPECT_EQ(vortex->wortexParticle, -1) << "a frozen building's effects are killed";
}

TEST_F(Construction, AFinishedHouseSmokesAndAFarmsGardenAndTreesGrowUnlessPirated) {
    OBuilding* house = Order("house.ent", 100);
    Tick();
    // After one tick, the finished house's smoke stands at its chimney position.
    ASSERT_NE(house->chimneyParticle, -1);
    const pos2 chimney = house->GetPos(BPOS_CHIMNEY);
    EXPECT_EQ(gParticleFrame.GetParticle(house->chimneyParticle)->x, chimney.x);
    EXPECT_EQ(gParticleFrame.GetParticle(house->chimneyParticle)->y, chimney.y);

    KRandom::script({0}); // growthJitter 0: a garden picture every 2500 ticks, a tree 3750
    OBuilding* farm = Order("farm.ent", 100, "Farm01");
    int gardenTicks = 0, treeTicks = 0;
    // Records the first tick at which each frame reaches 1. Both must come within 2 ticks of 2500
    // and 3750.
    for (int tick = 1; tick <= 3800; tick++) {
        Tick();
        if (!gardenTicks && farm->gardenFrame >= 1)
            gardenTicks = tick;
        if (!treeTicks && farm->treeFrame >= 1)
            treeTicks = tick;
    }
    EXPECT_NEAR(gardenTicks, 2500, 2);
    EXPECT_NEAR(treeTicks, 3750, 2);
    // At 2.9999, one tick wraps the garden back to 0, so its pictures run 0 to 2.
    farm->gardenFrame = 2.9999f;
    Tick();
    EXPECT_EQ(farm->gardenFrame, 0) << "three garden pictures, then round again";
    // With the pirate effect on, the tree frame stays the same over a tick.
    farm->pirateEffectOn = true;
    const float tree = farm->treeFrame;
    Tick();
    EXPECT_EQ(farm->treeFrame, tree) << "nothing grows under the pirates";
}

TEST_F(Construction, ThePalaceRaisesDustWhileAPhaseIsUnderWay) {
    OBuilding* palace = Order("palace.ent", 0, "Palace");
    palace->percent = 50;
    // The two scripted draws are used up in one tick. They place the two clouds at (263, 412) and
    // (405, 449).
    KRandom::script({1, 2});
    Tick();
    EXPECT_EQ(KRandom::scriptLeft(), 0);
    ASSERT_NE(palace->dustParticle1, -1);
    ASSERT_NE(palace->dustParticle2, -1);
    EXPECT_EQ(gParticleFrame.GetParticle(palace->dustParticle1)->x, 263);
    EXPECT_EQ(gParticleFrame.GetParticle(palace->dustParticle1)->y, 412);
    EXPECT_EQ(gParticleFrame.GetParticle(palace->dustParticle2)->x, 405);
    EXPECT_EQ(gParticleFrame.GetParticle(palace->dustParticle2)->y, 449);
    Tick();
    EXPECT_EQ(KRandom::scriptLeft(), 0) << "no new dust while both rise";

    // Below 30 % of the first phases only the first cloud rises.
    OBuilding* other = Order("palace.ent", 0, "Palace");
    other->percent = 20;
    // A single draw: it places the first cloud at x 545, and no second cloud is made.
    KRandom::script({3});
    Tick();
    EXPECT_EQ(gParticleFrame.GetParticle(other->dustParticle1)->x, 545);
    EXPECT_EQ(other->dustParticle2, -1);
}

TEST_F(Construction, PositionsAreTakenAndGivenBack) {
    OBuilding* mill = Place("sawmill.ent");
    // A position is the building's base plus the prototype's offset.
    const pos2 base = mill->Base();
    // GetPos also takes the position: afterwards, the first free index from BUILDER01 is the next
    // one. Releasing it makes BUILDER01 free again.
    const pos2 spot = mill->GetPos(BPOS_BUILDER01);
    EXPECT_EQ(spot.x, base.x + mill->proto->Positions[BPOS_BUILDER01].x);
    EXPECT_EQ(spot.y, base.y + mill->proto->Positions[BPOS_BUILDER01].y);
    EXPECT_EQ(mill->GetFirstFreePosIdx(BPOS_BUILDER01), int(BPOS_BUILDER01) + 1);
    mill->ReleasePosByIdx(BPOS_BUILDER01);
    EXPECT_EQ(mill->GetFirstFreePosIdx(BPOS_BUILDER01), int(BPOS_BUILDER01));
    // Taking every work position leaves none free from WORK01, so the search gives -1. It also
    // gives -1 from index 60.
    for (unsigned pos = BPOS_WORK01; pos < BPOS_COUNT; pos++)
        mill->GetPos(pos);
    EXPECT_EQ(mill->GetFirstFreePosIdx(BPOS_WORK01), -1);
    EXPECT_EQ(mill->GetFirstFreePosIdx(60), -1);
}

} // namespace
