// The households at their jobs in a real world: newcomers moving in, the mother's births and
// her baby's cry, children growing up, the garden, the way home to eat and the tavern queue.

#include "JobKit.h"
#include "OProfile.h"
#include "OTavernQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// KRandom is seeded with 18 before the house is made, so every test starts from the same draws and
// one home whose entrance the people are placed around.
class Household : public JobKit {
protected:
    Household() {
        KRandom::seed(18);
        house = Built("house.ent");
        homeId = Id(house);
    }
    // Each new kid raises one of the two counts, so a change in this sum across a tick marks a
    // birth.
    int Births() const { return gProfile.People.Males + gProfile.People.Females; }
    // With the entrance at (x, y), Door(-10, 10) gives (x - 10, y + 10).
    pos2 Door(float dx = 0, float dy = 0) {
        pos2 entrance = house->GetPos(BPOS_ENTRANCE);
        return {entrance.x + dx, entrance.y + dy};
    }

    OBuilding* house;
    sEntityIdentifier homeId;
};

TEST_F(Household, NewcomersComeOutGreetAndTakeUpTheirJobs) {
    struct Case {
        const char* name;
        const char* proto;
        eJobState job;
        int houses;
        int waited; // ticks invisible before coming out
        pos2 greeting;
        eAnimationState gesture;
        eJobState next;
    };
    // Only a later house's woman (NumHouses 2) waits, 249 invisible ticks; the first house's woman
    // and the men come out at once.
    const Case cases[] = {
        {"the first house's woman",
         "woman.ent",
         JOB_HOUSE_INSIDE_WELCOME,
         1,
         0,
         {-10, 10},
         ANIM_SPECIALS_WAVE,
         JOB_HOUSE_INSIDE},
        {"a later house's woman",
         "woman.ent",
         JOB_HOUSE_INSIDE_WELCOME,
         2,
         249,
         {-10, 10},
         ANIM_SPECIALS_WAVE,
         JOB_HOUSE_INSIDE},
        {"a house's man",
         "man.ent",
         JOB_HOUSE_GARDEN_WELCOME,
         3,
         0,
         {-30, 0},
         ANIM_SPECIALS_DISTRESS,
         JOB_HOUSE_GARDEN},
        {"a grown-up child",
         "man.ent",
         JOB_UNEMPLOYED_WELCOME,
         3,
         0,
         {-20, 0},
         ANIM_SPECIALS_FULLPANIC,
         JOB_UNEMPLOYED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gProfile.Buildings.NumHouses = c.houses;
        OUnit* person = Person(c.proto, Door(), c.job, homeId);
        person->visible = false;
        int hidden = 0;
        // The 2000 cap ends the loop for a person who never shows; hidden then reads 2000 and the
        // expectation fails instead of hanging.
        while (!person->visible && hidden < 2000) {
            person->GameRefresh();
            // Only ticks that end still invisible are counted, so a person seen after the first
            // refresh scores 0.
            hidden += person->visible ? 0 : 1;
        }
        EXPECT_EQ(hidden, c.waited);
        int ticks = 0;
        // Sub-state 9 is where position and gesture are checked; at most 200 ticks are allowed to
        // reach it.
        while (person->jobSubState != 9 && ticks++ < 200)
            person->GameRefresh();
        // The greeting point is the case's offset from the door, allowing 1.2 units either way.
        EXPECT_NEAR(person->position.x, Door(c.greeting.x, c.greeting.y).x, 1.2f);
        EXPECT_NEAR(person->position.y, Door(c.greeting.x, c.greeting.y).y, 1.2f);
        EXPECT_EQ(person->animState, c.gesture);
        ticks = 0;
        while (person->job == c.job && ticks++ < 200)
            person->GameRefresh();
        EXPECT_EQ(person->job, c.next);
        EXPECT_EQ(person->jobTarget, homeId);
        person->Delete();
    }
}

TEST_F(Household, TheMotherBearsFourChildrenAtTheirTimesInsideAndThenGoesToTheGarden) {
    gProfile.KidGrowUpEnabled = false; // the children stay children
    OUnit* mother = Person("woman.ent", Door(), JOB_HOUSE_INSIDE, homeId);
    std::vector<uint32_t> births;
    std::vector<uint32_t> shown;
    bool wasVisible = true;
    int ticks = 0;
    // The whole world ticks until the mother leaves JOB_HOUSE_INSIDE, capped at 10000 ticks.
    while (mother->job == JOB_HOUSE_INSIDE && ticks++ < 10000) {
        const int before = Births();
        Tick();
        // A birth is stamped with the mother's first job counter on the tick it happens.
        if (Births() != before)
            births.push_back(mother->jobCounters[0]);
        // Each return to visibility after being hidden is stamped the same way.
        if (mother->visible && !wasVisible)
            shown.push_back(mother->jobCounters[0]);
        wasVisible = mother->visible;
    }
    // Births come every 750 counter ticks.
    EXPECT_EQ(births, (std::vector<uint32_t>{750, 1500, 2250, 3000}));
    // She first shows at 250 and then 250 after each birth (1000 = 750 + 250), so four births give
    // five appearances.
    EXPECT_EQ(shown, (std::vector<uint32_t>{250, 1000, 1750, 2500, 3250}));
    // The log holds a single OnBabyBorn across all four births.
    EXPECT_EQ(Events(), Log{"event OnBabyBorn"});
    EXPECT_EQ(mother->job, JOB_HOUSE_GARDEN);

    std::vector<bool> neverGrowUp;
    for (OUnit* person : People()) {
        if (person->IsKid()) {
            EXPECT_EQ(person->job, JOB_KID);
            EXPECT_EQ(person->home, homeId);
            neverGrowUp.push_back(person->neverGrowsUp);
        }
    }
    // In People() order, only the last of the four children has neverGrowsUp set.
    EXPECT_EQ(neverGrowUp, (std::vector<bool>{false, false, false, true}));
}

TEST_F(Household, WithoutBirthsTheMothersClockStandsAtFiveSeconds) {
    gProfile.BabyBornEnabled = false;
    OUnit* mother = Person("woman.ent", Door(), JOB_HOUSE_INSIDE, homeId);
    const int born = Births();
    for (int tick = 0; tick < 4000; tick++)
        Tick();
    EXPECT_FALSE(mother->visible);
    // With births off she stays hidden and her counter stops at 249, one short of the 250 at which
    // she came out when births were on.
    EXPECT_EQ(mother->jobCounters[0], 249u);
    EXPECT_EQ(Births(), born);
    EXPECT_EQ(Events(), Log{});

    // Once births are back on, a single tick brings her out and raises OnBabyBorn.
    gProfile.BabyBornEnabled = true;
    Tick();
    EXPECT_TRUE(mother->visible);
    EXPECT_EQ(Events(), Log{"event OnBabyBorn"});
}

TEST_F(Household, TheBabyCriesOnlyFiveSecondsAfterTheLastCryAlsoAcrossTheClocksWrap) {
    constexpr uint64_t wrap = uint64_t(1) << 32;
    struct Case {
        uint32_t last;
        uint64_t now;
        bool cries;
    };
    // A cry needs more than 5000 ms since lastBabyCry: 6000 - 1000 = 5000 stays silent, 6001
    // cries. lastBabyCry holds 32 bits, so against now = 2^32 + 2000 the stored 2^32 - 3000 is
    // also exactly 5000 ms back, which holds only if the difference is taken in 32 bits.
    const Case cases[] = {
        {1000, 6000, false},
        {1000, 6001, true},
        {uint32_t(wrap - 3000), wrap + 2000, false},
        {uint32_t(wrap - 3000), wrap + 2001, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        OUnit* mother = Person("woman.ent", Door(-10, 10), JOB_HOUSE_INSIDE, homeId);
        mother->jobSubState = 16; // out of the door, where she already stands
        OUnit::lastBabyCry = c.last;
        kingdom.folders.app->setMilliseconds(c.now);
        const size_t before = Played(SOUND_BABY);
        mother->GameRefresh();
        EXPECT_EQ(mother->animState, ANIM_SPECIALS_SHOWBABY);
        EXPECT_EQ(Played(SOUND_BABY) - before, c.cries ? 1u : 0u);
        // lastBabyCry becomes the low 32 bits of now whether or not she cried.
        EXPECT_EQ(OUnit::lastBabyCry, uint32_t(c.now));
        mother->Delete();
    }
}

TEST_F(Household, AChildGrowsUpAtTheFirstAnimationEndAfterItsTime) {
    struct Case {
        int adults, houses, farms;
        uint32_t ticks;
    };
    // With 21 adults, 3 houses and 2 farms the child's time is 300 ticks; one adult more makes it
    // 1500.
    for (const Case& c : {Case{21, 3, 2, 300}, Case{22, 3, 2, 1500}}) {
        SCOPED_TRACE(c.adults);
        gProfile.People.Adults = c.adults;
        gProfile.Buildings.NumHouses = c.houses;
        gProfile.Buildings.NumFarms = c.farms;
        OUnit* child = Person("boy.ent", Door(-10, 10), JOB_KID, homeId);
        TickUntil([&] { return child->jobSubState == 13; }, 10000);
        EXPECT_GE(child->jobCounters[0], c.ticks);
        // Growing up waits for the animation in progress to end, so the counter may pass the time
        // by at most 16 ticks.
        EXPECT_LT(child->jobCounters[0], c.ticks + 17) << "the first wrap after the time";
        EXPECT_EQ(child->satiety, 100) << "children never get hungry";
        child->Delete();
    }
}

TEST_F(Household, AGrownUpGirlBecomesAWomanAndABoyAManOfTheSameHouse) {
    gProfile.Mission = 1;
    struct Case {
        const char* child;
        const char* adult;
    };
    for (const Case& c : {Case{"girl.ent", "woman.ent"}, Case{"boy.ent", "man.ent"}}) {
        SCOPED_TRACE(c.child);
        // With 4 adults beforehand, the grown-up's arrival shows as the count becoming 5.
        gProfile.People.Adults = 4;
        // The child deletes itself when it has grown up; the world destroys it after the tick.
        const sEntityIdentifier child = Id(Person(c.child, Door(-10, 10), JOB_KID, homeId));
        TickUntil([&] { return world.GetEntity(child) == nullptr; }, 3000);
        ASSERT_EQ(world.GetEntity(child), nullptr);
        // The new adult is taken as the last person in People().
        OUnit* adult = People().back();
        EXPECT_EQ(adult->proto->name, c.adult);
        EXPECT_EQ(adult->job, JOB_UNEMPLOYED_WELCOME);
        EXPECT_EQ(adult->home, homeId);
        EXPECT_EQ(adult->jobTarget, homeId);
        EXPECT_EQ(gProfile.People.Adults, 5);
        EXPECT_GE(adult->satiety, 19) << "20 to 34 in the first mission, less a tick's hunger";
        EXPECT_LT(adult->satiety, 35);
        adult->Delete();
    }
}

TEST_F(Household, AChildThatNeverGrowsUpPlaysAgainAfterItsTimeInside) {
    OUnit* child = Person("girl.ent", Door(-10, 10), JOB_KID, homeId);
    child->neverGrowsUp = true;
    const int before = int(People().size());
    // At sub-state 15 the child is inside the house and hidden.
    TickUntil([&] { return child->jobSubState == 15; }, 3000);
    EXPECT_FALSE(child->visible);
    TickUntil([&] { return child->visible; }, 1000);
    EXPECT_EQ(child->jobSubState, 16u) << "out of the door to play again";
    // Both counters are back at zero, so its timing starts over.
    EXPECT_EQ(child->jobCounters[0] + child->jobCounters[1], 0u);
    EXPECT_FALSE(child->deleted);
    // No adult replaces it: the head count is unchanged.
    EXPECT_EQ(int(People().size()), before);
}

TEST_F(Household, AGardenerGoesHomeNowAndThenAndComesBackToTheGarden) {
    OUnit* man = Person("man.ent", Door(), JOB_HOUSE_GARDEN, homeId);
    // At sub-state 11 he is working, holding the first garden spot.
    TickUntil([&] { return man->jobSubState == 11; }, 1000);
    ASSERT_EQ(man->occupiedPosIdx, BPOS_GARDEN01);
    EXPECT_TRUE(house->occupied[BPOS_GARDEN01]);
    // The next animation end: the 1-in-30 chance comes up.
    KRandom::script({0});
    TickUntil([&] { return man->job != JOB_HOUSE_GARDEN; }, 100);
    // The scripted draw was used, so the change came from it.
    EXPECT_EQ(KRandom::scriptLeft(), 0);
    EXPECT_EQ(man->job, JOB_GOTO_EAT);
    EXPECT_FALSE(house->occupied[BPOS_GARDEN01]) << "the garden spot is given back";
    // He walks home to eat and returns to the same spot, visible again.
    TickUntil([&] { return man->job == JOB_HOUSE_GARDEN && man->jobSubState == 11; }, 5000);
    EXPECT_EQ(man->job, JOB_HOUSE_GARDEN);
    EXPECT_EQ(man->occupiedPosIdx, BPOS_GARDEN01);
    EXPECT_TRUE(man->visible);
}

TEST_F(Household, TheGardenWorkFollowsTheGardensGrowthAndPanicsOverPirates) {
    struct Case {
        const char* name;
        float gardenFrame;
        bool pirated;
        std::initializer_list<int> draws; // 1-in-30, turn, and the work's draw
        eAnimationState work;
    };
    // The garden frame picks the work: at 0 the third draw chooses digging (0) or broadcasting
    // (2), at 1 hoeing, at 3 picking. While pirated, distress is shown and no work draw is taken.
    const Case cases[] = {
        {"sowing: digging", 0, false, {1, 1, 0}, ANIM_SPECIALS_DIG},
        {"sowing: broadcasting", 0, false, {1, 1, 2}, ANIM_SPECIALS_BROADCAST},
        {"tending: hoeing", 1, false, {1, 1, 2}, ANIM_SPECIALS_HOE},
        {"ripe: picking", 3, false, {1, 1, 1}, ANIM_SPECIALS_PICK_VEGETABLE},
        {"pirates", 1, true, {1, 1}, ANIM_SPECIALS_DISTRESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        house->gardenFrame = c.gardenFrame;
        house->pirated = c.pirated;
        // At the end of the walk to his spot.
        OUnit* man = Person("man.ent", Door(-48, -6), JOB_HOUSE_GARDEN, homeId);
        // Sub-state 10 is the end of the walk; one refresh moves him to 11 with the work chosen.
        man->jobSubState = 10;
        KRandom::script(c.draws);
        man->GameRefresh();
        EXPECT_EQ(man->jobSubState, 11u);
        EXPECT_EQ(man->animState, c.work);
        // All scripted draws were used.
        EXPECT_EQ(KRandom::scriptLeft(), 0);
        man->Delete();
    }
}

TEST_F(Household, AHungryPersonEatsAtHomeUntilTheTavernAndTheWindMillStand) {
    // Ten meals are in stock, so eating at home has one to take.
    gProfile.Resources.Meal = 10;
    OUnit* man = Person("man.ent", Door(-45, 20), JOB_GOTO_EAT, homeId);
    man->previousJob = JOB_UNEMPLOYED;
    man->previousJobTarget = homeId;
    man->satiety = 10;
    // He walks in and disappears; on the next tick satiety goes to 100 and one meal is taken.
    TickUntil([&] { return !man->visible; }, 500);
    Tick();
    EXPECT_EQ(man->satiety, 100);
    EXPECT_EQ(gProfile.Resources.Meal, 9);
    TickUntil([&] { return man->job != JOB_GOTO_EAT; }, 5000);
    EXPECT_EQ(man->job, JOB_UNEMPLOYED) << "back to the job before";
    EXPECT_TRUE(man->visible);

    // With the tavern built and both completion flags set, a hungry person goes to the tavern
    // queue instead of eating at home.
    OBuilding* tavern = Built("tavern.ent", {560, 380}, "Tavern");
    gProfile.Buildings.TavernCompleted = true;
    gProfile.Buildings.WindMillCompleted = true;
    OUnit* hungry = Person("woman.ent", Door(), JOB_GOTO_EAT, homeId);
    hungry->visible = false;
    hungry->satiety = 10;
    Tick();
    EXPECT_EQ(hungry->job, JOB_TAVERNQUEUE);
    EXPECT_EQ(hungry->jobTarget, Id(tavern));
    EXPECT_EQ(hungry->previousJob, JOB_NONE) << "kept from before the meal";
    EXPECT_TRUE(hungry->visible);
    // Sub-state 4 is reached once she holds a queue place.
    TickUntil([&] { return hungry->jobSubState == 4; }, 3000);
    EXPECT_EQ(gProfile.TavernQueueUnits[0], Id(hungry));
    EXPECT_EQ(gProfile.People.TavernQueueCount, 1);
    EXPECT_EQ(gProfile.Resources.Meal, 9) << "nobody eats at home any more";
}

class TavernQueue : public Household {
protected:
    TavernQueue() {
        // The tavern feeds nobody by itself.
        gProfile.Resources.Meal = 0;
        gProfile.Resources.Flour = 0;
    }
    // A hungry person who came from the unemployed, walking to the queue.
    OUnit* Hungry(pos2 at) {
        OUnit* person = Person("man.ent", at, JOB_UNEMPLOYED, homeId);
        person->satiety = 10;
        // Taking the queue job from JOB_UNEMPLOYED makes that the job the person goes back to once
        // fed.
        person->SetJob(JOB_TAVERNQUEUE, tavernId);
        return person;
    }
    // As member initialisers these run after the Household constructor, so the house already
    // stands.
    OBuilding* tavern = Built("tavern.ent", {560, 380}, "Tavern");
    sEntityIdentifier tavernId = Id(tavern);
};

TEST_F(TavernQueue, ArrivalsTakeThePlacesInTurnAndMoveUpWhenTheFirstIsFed) {
    OUnit* first = Hungry({625, 468});
    OUnit* second = Hungry({600, 500});
    TickUntil([&] { return first->jobSubState == 4 && second->jobSubState == 4; }, 3000);
    // jobCounters[0] holds the queue place: 0 for the first arrival, 1 for the second.
    EXPECT_EQ(first->jobCounters[0], 0u);
    EXPECT_EQ(second->jobCounters[0], 1u);
    EXPECT_EQ(gProfile.TavernQueueUnits[1], Id(second));

    // Feeding the head of the queue raises its satiety to 200.
    EXPECT_TRUE(FeedTavernQueue(gProfile, &world));
    EXPECT_EQ(first->satiety, 200);
    Tick();
    EXPECT_EQ(first->job, JOB_UNEMPLOYED) << "fed: back to the job before";
    // The second moves up to place 0 and walks to the head position.
    TickUntil([&] { return second->jobCounters[0] == 0 && second->jobSubState == 4; }, 500);
    EXPECT_EQ(gProfile.TavernQueueUnits[0], Id(second));
    EXPECT_EQ(gProfile.TavernQueueUnits[1].id, -1);
    const pos2 head = gProfile.TavernQueuePositions[0];
    EXPECT_NEAR(second->position.x, head.x, 1.2f);
    EXPECT_NEAR(second->position.y, head.y, 1.2f);
}

TEST_F(TavernQueue, ANewcomerToAFullQueueWaitsForThePlaceThatFrees) {
    // Every place is filled with ids from 1000 upward and the count set to full.
    for (int i = 0; i < OProfile::TAVERN_QUEUE_PLACES; i++)
        gProfile.TavernQueueUnits[i] = {ENTITY_UNIT, 1000 + i};
    gProfile.People.TavernQueueCount = OProfile::TAVERN_QUEUE_PLACES;
    OUnit* late = Hungry({625, 468});
    for (int tick = 0; tick < 100; tick++)
        Tick();
    // Sub-state 20 is the wait for a free place.
    EXPECT_EQ(late->jobSubState, 20u);
    EXPECT_EQ(gProfile.TavernQueueUnits[0].id, 1000) << "nobody loses a place";
    EXPECT_EQ(gProfile.People.TavernQueueCount, OProfile::TAVERN_QUEUE_PLACES);

    // Freeing place 7 by hand lets the newcomer take exactly that place on the next tick, with
    // counter 7.
    gProfile.TavernQueueUnits[7] = {};
    gProfile.People.TavernQueueCount--;
    Tick();
    EXPECT_EQ(gProfile.TavernQueueUnits[7], Id(late));
    EXPECT_EQ(late->jobCounters[0], 7u);
    EXPECT_EQ(gProfile.People.TavernQueueCount, OProfile::TAVERN_QUEUE_PLACES);
}

TEST_F(TavernQueue, DuringThePalacesPhasesTheQueueFeedsItself) {
    gProfile.Buildings.PalacePhase = 1;
    OUnit* person = Hungry({625, 468});
    // In a palace phase he leaves the queue by himself, fed above 190, and the queue count drops
    // to zero.
    TickUntil([&] { return person->job != JOB_TAVERNQUEUE; }, 3000);
    EXPECT_EQ(person->job, JOB_UNEMPLOYED);
    EXPECT_GT(person->satiety, 190);
    EXPECT_EQ(gProfile.People.TavernQueueCount, 0);
}

TEST_F(Household, TheUnemployedTakeOfferedWorkOrGoToEatAtTheirNextAnimationEnd) {
    OUnit* man = Person("man.ent", {400, 400}, JOB_UNEMPLOYED, homeId);
    Tick();
    // An offered job is taken at the next animation end, within 100 ticks, and the job he had is
    // kept as previousJob.
    ASSERT_TRUE(man->SetNextJob(JOB_BUILDER, homeId));
    TickUntil([&] { return man->job != JOB_UNEMPLOYED; }, 100);
    EXPECT_EQ(man->job, JOB_BUILDER);
    EXPECT_EQ(man->previousJob, JOB_UNEMPLOYED);

    OUnit* woman = Person("woman.ent", {400, 400}, JOB_UNEMPLOYED, homeId);
    Tick();
    // At satiety 19 she goes to eat at home instead of staying unemployed.
    woman->satiety = 19;
    TickUntil([&] { return woman->job != JOB_UNEMPLOYED; }, 100);
    EXPECT_EQ(woman->job, JOB_GOTO_EAT);
    EXPECT_EQ(woman->jobTarget, homeId);
}

} // namespace
