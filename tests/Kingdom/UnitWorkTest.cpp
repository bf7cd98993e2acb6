// Workers in a real world: builders digging and hammering with their tools' sounds, counted on
// the site and leaving it hungry, transport workers at the one Transport point, and the hands
// of the saw mill and the wind mill.

#include "JobKit.h"
#include "OBuildingProto.h"
#include "OProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture for the worker tests, with JobKit built by default and the random draws seeded with 25.
class Work : public JobKit {
protected:
    Work() { KRandom::seed(25); }

    // A building site at a percent, unfrozen, its workers counted by the test's people only.
    OBuilding* Site(const char* proto, float percent, pos2 windowPos = {300, 300}) {
        // The site is placed as Site at the given window position through Place with a count of 1.
        // Then it is unfrozen and its percent written directly.
        OBuilding* site = Place(proto, "Site", 1, windowPos);
        site->Freeze(false);
        // percent is written directly and the house's tool choice depends on it: digging below 20
        // %, hammering from 20 % on.
        site->percent = percent;
        return site;
    }
    // A worker who has just walked to the sub-state's point: its next tick enters the next one.
    OUnit* Arrived(const char* proto, OBuilding* site, eJobState job, uint32_t subState) {
        // The worker starts on the site's Transport point with the site as job target and no home,
        // and jumps straight to the given sub-state.
        OUnit* person = Person(proto, site->GetPos(BPOS_TRANSPORT), job, Id(site));
        person->home = {};
        person->jobSubState = subState;
        return person;
    }
};

TEST_F(Work, BuildersChooseTheirToolBySiteAndKind) {
    // One case is one builder arriving at sub-state 10 on a site, together with the tool and sound
    // expected on the next tick. A sound of -1 means none of the three.
    struct Case {
        const char* name;
        const char* proto;
        float percent;
        int palacePhasesBuilt;
        const char* animMan; // replaces the prototype's work animations when not null
        const char* animWoman;
        const char* person;
        eAnimationState tool;
        int sound;
    };
    // House tools switch between 19 % and 20 %. A palace digs only while no phase is built. At a
    // gold mine men and women use different tools. The prototype's own animations come with no
    // sound.
    const Case cases[] = {
        {"a house's foundations", "house.ent", 19, 0, "", "", "man.ent", ANIM_SPECIALS_DIG,
         SOUND_DIG},
        {"a house's walls", "house.ent", 20, 0, "", "", "woman.ent", ANIM_SPECIALS_HAMMER,
         SOUND_HAMMER},
        {"a farm from the start", "farm.ent", 0, 0, "", "", "man.ent", ANIM_SPECIALS_HAMMER,
         SOUND_HAMMER},
        {"a palace's first phase", "palace.ent", 5, 0, "", "", "man.ent", ANIM_SPECIALS_DIG,
         SOUND_DIG},
        {"a palace with a phase built", "palace.ent", 5, 1, "", "", "man.ent", ANIM_SPECIALS_HAMMER,
         SOUND_HAMMER},
        {"a gold mine: the men's pickaxes", "goldmine.ent", 50, 0, "", "", "man.ent",
         ANIM_SPECIALS_PICKAXE, SOUND_PICKAXE},
        {"a gold mine: the women's spades", "goldmine.ent", 50, 0, "", "", "woman.ent",
         ANIM_SPECIALS_DIG, SOUND_DIG},
        {"a stone mine", "stonemine.ent", 0, 0, "", "", "man.ent", ANIM_SPECIALS_PICKAXE,
         SOUND_PICKAXE},
        {"the men's own tool", "house.ent", 5, 0, "specials_rake", "specials_hoe", "man.ent",
         ANIM_SPECIALS_RAKE, -1},
        {"the women's own tool", "house.ent", 5, 0, "specials_rake", "specials_hoe", "woman.ent",
         ANIM_SPECIALS_HOE, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // PalacePhasesBuilt lives in the global profile, so each case sets it, including back to
        // 0.
        gProfile.Buildings.PalacePhasesBuilt = c.palacePhasesBuilt;
        OBuilding* site = Site(c.proto, c.percent);
        // The prototype's animation names are set through the site. The cases given "" leave the
        // default tool choice to decide.
        site->proto->Anim_Man = c.animMan;
        site->proto->Anim_Woman = c.animWoman;
        OUnit* builder = Arrived(c.person, site, JOB_BUILDER, 10);
        // The counts are taken before the refresh, so each difference is the number of plays
        // during that one tick, which is 1 for the case's sound and 0 for the others.
        const size_t dig = Played(SOUND_DIG), hammer = Played(SOUND_HAMMER),
                     pickaxe = Played(SOUND_PICKAXE);
        builder->GameRefresh();
        EXPECT_EQ(builder->jobSubState, 11u);
        EXPECT_EQ(builder->animState, c.tool);
        EXPECT_EQ(Played(SOUND_DIG) - dig, c.sound == SOUND_DIG ? 1u : 0u);
        EXPECT_EQ(Played(SOUND_HAMMER) - hammer, c.sound == SOUND_HAMMER ? 1u : 0u);
        EXPECT_EQ(Played(SOUND_PICKAXE) - pickaxe, c.sound == SOUND_PICKAXE ? 1u : 0u);
        // Entering sub-state 11 adds the builder to the site's workers.
        EXPECT_EQ(site->workers, 1) << "counted as present";
        builder->Delete();
        site->Delete();
    }
}

TEST_F(Work, ABuilderWalksToTheFirstFreeSpotFacingTheBuildingAndDigsThenHammers) {
    OBuilding* site = Site("house.ent", 19);
    // Both animation names are cleared, so the default choice applies: digging at 19 %.
    site->proto->Anim_Man.clear();
    site->proto->Anim_Woman.clear();
    // The first builder spot is already taken, so the builder must walk to BPOS_BUILDER01 + 1.
    site->occupied[BPOS_BUILDER01] = true;
    OUnit* builder = Person("man.ent", {100, 420}, JOB_BUILDER, Id(site));
    TickUntil([&] { return builder->jobSubState == 11; }, 2000);
    ASSERT_EQ(builder->jobSubState, 11u);
    EXPECT_EQ(builder->occupiedPosIdx, BPOS_BUILDER01 + 1);
    EXPECT_TRUE(site->occupied[BPOS_BUILDER01 + 1]);
    EXPECT_EQ(builder->direction, 6u) << "the spot lies right of the building: facing left";
    EXPECT_EQ(builder->animState, ANIM_SPECIALS_DIG);
    // The site rises by 0.1 % a tick with one of its two builders; the spade's animation ends
    // every nine ticks.
    TickUntil([&] { return builder->animState == ANIM_SPECIALS_HAMMER; }, 200);
    // At 0.1 % a tick and a nine-tick animation, the switch comes at most nine ticks past 20 %,
    // which bounds percent at 20.9.
    EXPECT_GT(site->percent, 20);
    EXPECT_LE(site->percent, 20.9f) << "at the first animation end past 20 %";
    EXPECT_EQ(builder->animFrame, 0);

    // Finished: the spot and the count are given back and the builder is unemployed.
    site->SetConstructionPercent(100);
    TickUntil([&] { return builder->job != JOB_BUILDER; }, 500);
    EXPECT_EQ(builder->job, JOB_UNEMPLOYED);
    EXPECT_FALSE(site->occupied[BPOS_BUILDER01 + 1]);
}

TEST_F(Work, TheToolIsHeardAgainEveryFifthAnimation) {
    // At 50 % a house builder hammers from the first tick.
    OBuilding* site = Site("house.ent", 50);
    OUnit* builder = Arrived("man.ent", site, JOB_BUILDER, 10);
    builder->GameRefresh();
    ASSERT_EQ(builder->animState, ANIM_SPECIALS_HAMMER);
    int wraps = 0;
    std::vector<size_t> heard;
    // At each wrap to frame 0 the running hammer count is recorded. The first play happens on
    // entering, the next at wraps 5 and 10.
    while (wraps < 10) {
        builder->GameRefresh();
        if (builder->animFrame == 0) {
            wraps++;
            heard.push_back(Played(SOUND_HAMMER));
        }
    }
    EXPECT_EQ(heard, (std::vector<size_t>{1, 1, 1, 1, 2, 2, 2, 2, 2, 3}));
}

TEST_F(Work, AHungryBuilderLeavesTheSiteAndPutsTheJobBackAtTheFront) {
    OBuilding* site = Site("house.ent", 50);
    // A sawmill job is queued first, so the builder's job can be shown to go in front of it at
    // index 0.
    world.AddNewJob(JOB_SAWMILL, {ENTITY_BUILDING, 7}, false);
    OUnit* builder = Arrived("man.ent", site, JOB_BUILDER, 13);
    while (builder->jobSubState != 11)
        builder->GameRefresh();
    ASSERT_EQ(site->workers, 1);
    // The spot is kept so the test can check that it is freed after the builder leaves.
    const int spot = builder->occupiedPosIdx;
    // Satiety 19 makes the builder leave the work sub-state 11 for 17. In doing so, it gives back
    // the worker count and the spot.
    builder->satiety = 19;
    while (builder->jobSubState == 11)
        builder->GameRefresh();
    EXPECT_EQ(builder->jobSubState, 17u);
    EXPECT_EQ(site->workers, 0);
    EXPECT_FALSE(site->occupied[spot]);
    // The cap of 500 ticks keeps the test finite if the builder never reaches the meal.
    for (int tick = 0; tick < 500 && builder->job == JOB_BUILDER; tick++)
        builder->GameRefresh();
    EXPECT_EQ(builder->job, JOB_GOTO_EAT);
    EXPECT_EQ(builder->previousJob, JOB_UNEMPLOYED) << "unemployed after the meal";
    ASSERT_EQ(world.jobs.size(), 2u);
    EXPECT_EQ(world.jobs[0].state, JOB_BUILDER);
    EXPECT_EQ(world.jobs[0].target, Id(site));

    // A count somebody else already took back never goes below 0.
    OUnit* other = Arrived("woman.ent", site, JOB_BUILDER, 13);
    while (other->jobSubState != 11)
        other->GameRefresh();
    // The count is zeroed behind her back. Her leaving must keep it at 0 and not take it to -1.
    site->workers = 0;
    other->satiety = 19;
    while (other->jobSubState == 11)
        other->GameRefresh();
    EXPECT_EQ(site->workers, 0);
}

TEST_F(Work, OnlyOneManAtATimeWorksAtATransportPoint) {
    OBuilding* first = Site("house.ent", 30, {200, 300});
    OBuilding* second = Site("house.ent", 30, {450, 300});
    OUnit* a = Arrived("man.ent", first, JOB_TRANSPORT_WORKER, 13);
    OUnit* b = Arrived("man.ent", second, JOB_TRANSPORT_WORKER, 13);
    OUnit* c = Arrived("woman.ent", second, JOB_TRANSPORT_WORKER, 13);
    // All three workers have their walk targets cleared, so each first refresh acts at the point.
    a->target = b->target = c->target = {};
    KRandom::script({10}); // 10 < 40: he measures
    a->GameRefresh();
    // Exactly one draw is used, the measuring choice compared against 40.
    EXPECT_EQ(KRandom::scriptLeft(), 0);
    EXPECT_EQ(a->jobSubState, 9u);
    EXPECT_EQ(a->animState, ANIM_SPECIALS_MEASURE);
    EXPECT_EQ(a->direction, 4u);
    EXPECT_TRUE(world.IsTransportPointTaken());
    // Both other workers, a man and a woman, find the point taken. Each drops the load and heads
    // back.
    for (OUnit* other : {b, c}) {
        other->GameRefresh();
        EXPECT_EQ(other->jobSubState, 18u) << "drops the load and turns back";
    }
    // Two measuring animations, then back to the store and the point is free again.
    int wraps = 0;
    // wraps counts ticks here, with 100 as the cap for the two measuring animations.
    while (a->jobSubState == 9 && wraps < 100) {
        a->GameRefresh();
        wraps++;
    }
    EXPECT_EQ(a->jobSubState, 18u);
    EXPECT_FALSE(world.IsTransportPointTaken());

    // At a mine the men always measure.
    OBuilding* mine = Site("goldmine.ent", 30, {550, 420});
    OUnit* miner = Arrived("man.ent", mine, JOB_TRANSPORT_WORKER, 13);
    miner->target = {};
    // A draw of 90 would not measure at a house, but at a mine the man measures anyway, with
    // jobCounters[1] at 2.
    KRandom::script({90});
    miner->GameRefresh();
    EXPECT_EQ(miner->animState, ANIM_SPECIALS_MEASURE);
    EXPECT_EQ(miner->jobCounters[1], 2u);
}

TEST_F(Work, ATransportPointIsFreeInANewWorld) {
    world.SetTransportPointTaken(true);
    // Creating the world clears the flag that was set just before.
    world.Create(800, 600);
    EXPECT_FALSE(world.IsTransportPointTaken());
}

TEST_F(Work, OnlyMenSawAndAWomanPutsTheSawMillsJobBackAtTheEnd) {
    OBuilding* mill = Built("sawmill.ent", {560, 260}, "SawMill");
    // A builder job is queued first, so a job put back at the end lands at index 1.
    world.AddNewJob(JOB_BUILDER, {ENTITY_BUILDING, 9}, false);
    OUnit* woman = Person("woman.ent", {647, 352}, JOB_SAWMILL, Id(mill));
    // The woman gets a home so her return after being refused shows up as jobTarget {BUILDING, 4}.
    woman->home = {ENTITY_BUILDING, 4};
    OUnit* man = Person("man.ent", {647, 352}, JOB_SAWMILL, Id(mill));
    // Both stand at the saw's block already.
    woman->jobSubState = man->jobSubState = 13;
    KRandom::script({2, 0}); // her turn, his turn
    woman->GameRefresh();
    man->GameRefresh();
    EXPECT_EQ(woman->job, JOB_UNEMPLOYED);
    EXPECT_EQ(woman->jobTarget, (sEntityIdentifier{ENTITY_BUILDING, 4})) << "her home";
    ASSERT_EQ(world.jobs.size(), 2u);
    EXPECT_EQ(world.jobs[1].state, JOB_SAWMILL);
    EXPECT_EQ(world.jobs[1].target, Id(mill));
    EXPECT_EQ(man->job, JOB_SAWMILL);
    EXPECT_EQ(man->animState, ANIM_SPECIALS_WOODCUT);

    // Once the man is hungry his sawmill job is put at the back, behind the two already queued.
    man->satiety = 19;
    for (int tick = 0; tick < 100 && man->job == JOB_SAWMILL; tick++)
        man->GameRefresh();
    EXPECT_EQ(man->job, JOB_GOTO_EAT);
    ASSERT_EQ(world.jobs.size(), 3u);
    EXPECT_EQ(world.jobs[2].state, JOB_SAWMILL) << "at the back";
}

TEST_F(Work, AWindMillHandAtTheFirstSpotCarriesFlourOnceTheTavernStands) {
    OBuilding* mill = Built("windmill.ent", {520, 300}, "WindMill");
    // TavernCompleted is global in the profile. With it set, the first hand carries flour.
    gProfile.Buildings.TavernCompleted = true;
    mill->gardenFrame = 1;
    OUnit* first = Person("man.ent", mill->GetPos(BPOS_TRANSPORT), JOB_WINDMILL, Id(mill));
    OUnit* second = Person("woman.ent", mill->GetPos(BPOS_TRANSPORT), JOB_WINDMILL, Id(mill));
    // run refreshes a hand for up to 2000 ticks until it reaches the sub-state. It returns the
    // sub-state it ended in, so a timeout shows up as a wrong value.
    auto run = [&](OUnit* hand, uint32_t subState) {
        for (int tick = 0; tick < 2000 && hand->jobSubState != subState; tick++)
            hand->GameRefresh();
        return hand->jobSubState;
    };
    // The first hand takes spot BPOS_WORK01 and walks with the sack animation.
    EXPECT_EQ(run(first, 3), 3u);
    EXPECT_EQ(first->occupiedPosIdx, BPOS_WORK01);
    EXPECT_EQ(first->moveAnimState, ANIM_STAND_MOVE_SACK);
    EXPECT_EQ(run(first, 9), 9u);
    // The flour is delivered at about (706, 472), within 1.2 units. The hand then walks without
    // the sack.
    EXPECT_NEAR(first->position.x, 706, 1.2f);
    EXPECT_NEAR(first->position.y, 472, 1.2f);
    EXPECT_EQ(first->moveAnimState, ANIM_STAND_MOVE);
    // Back by the Transport point to his spot, and off with the next sack.
    EXPECT_EQ(run(first, 13), 13u);
    EXPECT_EQ(run(first, 3), 3u);
    const pos2 work01 = mill->GetPos(BPOS_WORK01);
    EXPECT_NEAR(first->position.x, work01.x, 2.5f);
    EXPECT_NEAR(first->position.y, work01.y, 2.5f);

    // The second hand takes the next spot, BPOS_WORK01 + 1, and only watches.
    EXPECT_EQ(run(second, 11), 11u);
    EXPECT_EQ(second->occupiedPosIdx, BPOS_WORK01 + 1);
    EXPECT_EQ(second->animState, ANIM_SPECIALS_YOYO) << "the other spots watch";
    EXPECT_EQ(second->direction, 2u);

    // The mill taken by pirates: panic at the next animation end.
    mill->pirated = true;
    KRandom::script({0});
    // The loop stops only once an animation has ended and the yoyo has been replaced.
    while (second->animFrame != 0 || second->animState == ANIM_SPECIALS_YOYO)
        second->GameRefresh();
    EXPECT_EQ(second->animState, ANIM_SPECIALS_FULLPANIC);
    EXPECT_EQ(second->direction, 4u);

    // Hungry: the spot is given back and the job goes to the back of the queue.
    second->satiety = 10;
    for (int tick = 0; tick < 100 && second->job == JOB_WINDMILL; tick++)
        second->GameRefresh();
    EXPECT_EQ(second->job, JOB_GOTO_EAT);
    EXPECT_FALSE(mill->occupied[BPOS_WORK01 + 1]);
    ASSERT_FALSE(world.jobs.empty());
    EXPECT_EQ(world.jobs.back().state, JOB_WINDMILL);
}

} // namespace
