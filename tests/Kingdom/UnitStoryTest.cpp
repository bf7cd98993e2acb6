// The story characters in a real world: riding the airship's basket, their island jobs, the
// wizard's spell that ends the outro, Zoverove's drink, and the happy end every person with
// the palace check turns to once the firework has started.

#include "JobKit.h"
#include "OPostEffect.h"
#include "OProfile.h"
#include "OUnitProto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Fixture for the story tests. The base is built with the names people, buildings and world, and
// every test starts from the same seed. Draws that a test does not script with KRandom::script
// therefore repeat from run to run.
class Story : public JobKit {
protected:
    // Seed 126 fixes the order of unscripted random draws. Changing it can change which poses or
    // facings the tests below meet.
    Story() : JobKit({"people", "buildings", "world"}) { KRandom::seed(126); }

    // The airship standing still with its basket at a point.
    OPostEffect* Airship(pos2 basket) {
        // The ship is built from the default post-effect description of icd_ship_big.ent and
        // placed at (100, 20, 0) before CreateEntity puts it into the fixture's world.
        auto desc = gEntityProtoRegistry->CreateDefaultPostEffectDesc("icd_ship_big.ent");
        desc->position = {100, 20, 0};
        auto* ship = static_cast<OPostEffect*>(desc->CreateEntity(&world));
        // Freezing keeps the ship from moving by itself. Each test then moves only basketPosition,
        // or sets arrived, by hand.
        ship->Freeze(true);
        ship->basketPosition = basket;
        return ship;
    }
    // The palace placed on the island.
    OBuilding* Palace() { return Place("palace.ent", "Palace", 1, {250, 200}); }
};

TEST_F(Story, ARiderStandsOnTheBasketEveryTickUntilItIsDown) {
    // The basket stands at (120, 180). With the offset set below, the rider's expected spot is
    // (120 + 14, 180 + 63) = (134, 243).
    OPostEffect* ship = Airship({120, 180});
    OUnit* rider = Person("vuzede.ent", {0, 0});
    rider->SetShipBasketJob(JOB_SHIP_BASKET, Id(ship));
    rider->basketOffset = {14, 63};
    // The rider starts hidden, so the visible check in the loop shows that the basket job itself
    // makes the rider visible on each refresh.
    rider->visible = false;
    for (int tick = 0; tick < 30; tick++) {
        // The basket sinks one unit per tick. The rider's y must follow it on every refresh, not
        // just once: tick 5 puts the basket at 185 and the rider at 248.
        ship->basketPosition.y = 180.0f + float(tick);
        rider->GameRefresh();
        ASSERT_EQ(rider->position.x, 134);
        ASSERT_EQ(rider->position.y, 243.0f + float(tick));
        ASSERT_TRUE(rider->visible);
        ASSERT_EQ(rider->direction, 4u);
        ASSERT_EQ(rider->animState, ANIM_SPECIALS_HAPPY01) << "Vuzede cheers, the others wave";
    }
    // Setting arrived is what ends the ride. On the next refresh the rider leaves the basket job.
    ship->arrived = true;
    rider->GameRefresh();
    // The job is JOB_VUZEDE, targeting building id -1, so the rider takes no building.
    EXPECT_EQ(rider->job, JOB_VUZEDE);
    EXPECT_EQ(rider->jobTarget, (sEntityIdentifier{ENTITY_BUILDING, -1}));
    EXPECT_EQ(rider->basketOffset.x, 0);
    // The last basket y was 180 + 29 = 209, and 209 + 63 = 272. The rider is placed by the old
    // offset once more before basketOffset is cleared.
    EXPECT_EQ(rider->position.y, 272) << "placed on the basket a last time";
}

TEST_F(Story, WhenTheBasketIsDownEachCharacterTakesItsIslandJob) {
    // One case per prototype and IntroOutroState, with or without a palace. Each case gives the
    // job expected after the first refresh and whether that job targets the palace.
    struct Case {
        const char* proto;
        int introOutro;
        bool palace;
        eJobState job;
        bool targetsPalace;
    };
    // Only vavidado depends on the state: 1 gives the intro job, 2 the outro job. The outro wizard
    // targets the palace only when one exists. man.ent has no island job and keeps riding.
    const Case cases[] = {
        {"zoverove.ent", 1, false, JOB_ZOVEROVE, false},
        {"zavorud.ent", 2, false, JOB_ZAVORUD, false},
        {"queen01.ent", 2, false, JOB_QUEEN, false},
        {"queen02.ent", 2, false, JOB_QUEEN, false},
        {"vavidado.ent", 1, true, JOB_VAVIDADO, false},
        {"vavidado.ent", 2, true, JOB_VAVIDADO_OUTRO, true},
        {"vavidado.ent", 2, false, JOB_VAVIDADO_OUTRO, false},
        {"man.ent", 2, false, JOB_SHIP_BASKET, false},
    };
    OPostEffect* ship = Airship({120, 180});
    // The ship has already arrived, so the first refresh of each rider decides its job.
    ship->arrived = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.proto << " in state " << c.introOutro);
        // IntroOutroState is global in gProfile, so each case sets it before the rider is made.
        gProfile.IntroOutroState = c.introOutro;
        OBuilding* palace = c.palace ? Palace() : nullptr;
        OUnit* rider = Person(c.proto, {0, 0});
        rider->SetShipBasketJob(JOB_SHIP_BASKET, Id(ship));
        rider->basketOffset = {30, 63};
        rider->GameRefresh();
        EXPECT_EQ(rider->job, c.job);
        // The expected target is the ship while riding, the palace for the outro wizard with one,
        // and building -1 otherwise.
        const sEntityIdentifier target = c.job == JOB_SHIP_BASKET ? Id(ship)
                                         : c.targetsPalace        ? Id(palace)
                                                           : sEntityIdentifier{ENTITY_BUILDING, -1};
        EXPECT_EQ(rider->jobTarget, target);
        if (c.job == JOB_SHIP_BASKET) {
            rider->GameRefresh();
            // The test expects the basket's x of 120, not 120 + 30 from the offset, once the rider
            // stays on the arrived ship.
            EXPECT_EQ(rider->position.x, 120) << "the basket point itself";
        }
        // The rider and any palace are deleted, and one world Tick runs before the next case
        // builds its own.
        rider->Delete();
        if (palace)
            palace->Delete();
        Tick();
    }
}

// A palace whose firework flag is set turns people into the happy end. The house only serves as
// the job target that must survive the switch.
TEST_F(Story, OnceTheFireworkHasStartedEveryPersonWithTheCheckCheers) {
    OBuilding* palace = Palace();
    OBuilding* house = Built("house.ent", {500, 300}, "House");
    // The flag alone counts: the firework's effect need not have started.
    palace->fireworkStarted = true;
    // A completedParticle of -1 shows that the firework's effect has not started.
    ASSERT_EQ(palace->completedParticle, -1);
    struct Case {
        const char* proto;
        eJobState job;
        bool cheers;
    };
    // Working, eating and idle jobs cheer, and so do the story characters. The jobs inside or
    // welcoming at a house do not, and neither does the intro wizard.
    const Case cases[] = {
        {"man.ent", JOB_GOTO_EAT, true},
        {"man.ent", JOB_TAVERNQUEUE, true},
        {"man.ent", JOB_HOUSE_GARDEN, true},
        {"man.ent", JOB_UNEMPLOYED, true},
        {"boy.ent", JOB_KID, true},
        {"man.ent", JOB_BUILDER, true},
        {"man.ent", JOB_TRANSPORT_WORKER, true},
        {"woman.ent", JOB_WINDMILL, true},
        {"man.ent", JOB_SAWMILL, true},
        {"zoverove.ent", JOB_ZOVEROVE, true},
        {"zavorud.ent", JOB_ZAVORUD, true},
        {"vuzede.ent", JOB_VUZEDE, true},
        {"queen01.ent", JOB_QUEEN, true},
        {"woman.ent", JOB_HOUSE_INSIDE, false},
        {"woman.ent", JOB_HOUSE_INSIDE_WELCOME, false},
        {"man.ent", JOB_HOUSE_GARDEN_WELCOME, false},
        {"man.ent", JOB_UNEMPLOYED_WELCOME, false},
        {"vavidado.ent", JOB_VAVIDADO, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.proto << " in job " << c.job);
        // Every person stands at (400, 400) with the house as job target, so a cheer that kept the
        // target shows Id(house).
        OUnit* person = Person(c.proto, {400, 400}, c.job, Id(house));
        // previousJob is preset, so the check below can prove that the switch leaves it unchanged.
        person->previousJob = JOB_UNEMPLOYED;
        // The wizard of the intro is watched for a while; the others' first tick tells.
        const int ticks = c.job == JOB_VAVIDADO ? 2000 : 1;
        for (int tick = 0; tick < ticks; tick++)
            person->GameRefresh();
        if (c.cheers) {
            EXPECT_EQ(person->job, JOB_HAPPY_END);
            // The happy end starts at sub-state 4.
            EXPECT_EQ(person->jobSubState, 4u);
            EXPECT_EQ(person->jobTarget, Id(house)) << "without SetJob";
            EXPECT_EQ(person->previousJob, JOB_UNEMPLOYED);
        } else {
            // Only the job is checked here. What the non-cheering job does instead is left to its
            // own tests.
            EXPECT_NE(person->job, JOB_HAPPY_END);
        }
        person->Delete();
    }
}

TEST_F(Story, TheOutrosSpellSpeaksAfterTheFirstAndThirdCastAndEndsTheOutroAfterTheSixth) {
    // The same spell runs with and without a palace. Without one, the wizard targets building -1
    // and no firework can be checked.
    for (bool withPalace : {true, false}) {
        SCOPED_TRACE(withPalace ? "with a palace" : "without a palace");
        gProfile.IntroOutroState = 2;
        OBuilding* palace = withPalace ? Palace() : nullptr;
        const sEntityIdentifier target =
            palace ? Id(palace) : sEntityIdentifier{ENTITY_BUILDING, -1};
        OUnit* wizard = Person("vavidado.ent", {328, 427}, JOB_VAVIDADO_OUTRO, target);
        wizard->jobSubState = 13; // at the spell's point already
        wizard->GameRefresh();
        // One refresh at sub-state 13 starts casting: sub-state 9, the cast animation, facing 4,
        // and the palace's firework when there is one.
        ASSERT_EQ(wizard->jobSubState, 9u);
        EXPECT_EQ(wizard->animState, ANIM_SPECIALS_CAST);
        EXPECT_EQ(wizard->direction, 4u);
        if (palace) {
            EXPECT_TRUE(palace->fireworkStarted);
        }
        std::vector<std::string> heard;
        int casts = 0;
        KRandom::script({1}); // odd: "that's great"
        // The cap of 10 casts stops the loop if the spell never leaves sub-state 9.
        while (wizard->jobSubState == 9 && casts < 10) {
            // The three voice counts are taken before each refresh, so comparing them afterwards
            // shows which line was played during that tick.
            const size_t amazing = Played(SOUND_WIZARD_01), wonderful = Played(SOUND_WIZARD_01 + 1),
                         great = Played(SOUND_WIZARD_01 + 2);
            wizard->GameRefresh();
            // Ticks in the middle of the animation are skipped. A cast is counted when the frame
            // returns to 0, or when the sub-state leaves 9 on that tick.
            if (wizard->animFrame != 0 && wizard->jobSubState == 9)
                continue;
            casts++;
            std::string after = std::to_string(casts) + ":";
            after += Played(SOUND_WIZARD_01) > amazing ? " amazing" : "";
            after += Played(SOUND_WIZARD_01 + 1) > wonderful ? " wonderful" : "";
            after += Played(SOUND_WIZARD_01 + 2) > great ? " great" : "";
            // Events() adds whatever events fired since the last cast, such as OnOutroEnded after
            // the sixth.
            for (const std::string& event : Events())
                after += " " + event;
            heard.push_back(after);
        }
        EXPECT_EQ(heard,
                  (Log{"1: great", "2:", "3: wonderful", "4:", "5:", "6: event OnOutroEnded"}));
        // The outro's end resets the global IntroOutroState to 0.
        EXPECT_EQ(gProfile.IntroOutroState, 0);
        EXPECT_EQ(wizard->jobSubState, 4u) << "posing";
        EXPECT_EQ(wizard->job, JOB_VAVIDADO_OUTRO) << "the wizard himself never cheers";
        wizard->Delete();
        if (palace)
            palace->Delete();
        Tick();
    }
}

TEST_F(Story, ZoveroveDrinksWhenHungryInsteadOfPosing) {
    // Zoverove poses at sub-state 4 with satiety 19.
    OUnit* zoverove = Person("zoverove.ent", {400, 400}, JOB_ZOVEROVE, {ENTITY_BUILDING, -1});
    zoverove->jobSubState = 4;
    zoverove->satiety = 19;
    // The first loop waits until an animation has started and the second until it wraps back to
    // frame 0. Exactly one animation runs, and it turns out to be the drink.
    while (zoverove->animFrame == 0)
        zoverove->GameRefresh();
    while (zoverove->animFrame != 0)
        zoverove->GameRefresh();
    EXPECT_EQ(zoverove->animState, ANIM_SPECIALS_DRINK);
    EXPECT_EQ(zoverove->satiety, 100);
    // Drinking fills satiety to 100 but keeps Zoverove at the posing sub-state 4.
    EXPECT_EQ(zoverove->jobSubState, 4u);

    // The others are always full while they pose.
    OUnit* queen = Person("queen01.ent", {400, 400}, JOB_QUEEN, {ENTITY_BUILDING, -1});
    queen->jobSubState = 4;
    queen->satiety = 19;
    KRandom::script({0, 0, 0}); // a new pose: no turn, waving
    // The queen is refreshed until her satiety is back at 100. By then the scripted pose has been
    // chosen, and it is a wave, not a drink.
    while (queen->satiety < 100)
        queen->GameRefresh();
    EXPECT_EQ(queen->animState, ANIM_SPECIALS_WAVE);
}

TEST_F(Story, TheHappyEndCheersInEachCharactersOwnWay) {
    struct Case {
        const char* proto;
        std::initializer_list<int> draws; // even, the facing, the cheer
        eAnimationState cheer;
    };
    const Case cases[] = {
        {"zoverove.ent", {0, 2}, ANIM_SPECIALS_WAVE},
        {"queen02.ent", {0, 2}, ANIM_SPECIALS_WAVE},
        {"vuzede.ent", {0, 2, 0}, ANIM_SPECIALS_HAPPY01},
        {"woman.ent", {0, 2, 2}, ANIM_SPECIALS_WAVE},
        {"girl.ent", {0, 2, 0}, ANIM_SPECIALS_HAPPY01},
        {"zavorud.ent", {0, 2, 1}, ANIM_SPECIALS_HAPPY02},
        {"man.ent", {0, 2}, ANIM_SPECIALS_HAPPY02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proto);
        // Each character starts the happy end directly, targeting building -1.
        OUnit* person = Person(c.proto, {400, 400}, JOB_HAPPY_END, {ENTITY_BUILDING, -1});
        // The first refresh draws once (1) and must give facing 4 with ANIM_SPECIALS_HAPPY02.
        KRandom::script({1});
        person->GameRefresh();
        EXPECT_EQ(person->direction, 4u);
        EXPECT_EQ(person->animState, ANIM_SPECIALS_HAPPY02);
        // Zoverove, queen02 and man need only two draws, while the others draw a third time to
        // choose their cheer.
        KRandom::script(c.draws);
        do
            person->GameRefresh();
        while (person->animFrame != 0);
        // No draws are left after one animation, so each character drew exactly the count listed
        // for it.
        EXPECT_EQ(KRandom::scriptLeft(), 0);
        EXPECT_EQ(person->direction, 5u);
        EXPECT_EQ(person->animState, c.cheer);
        person->Delete();
    }
}

} // namespace
