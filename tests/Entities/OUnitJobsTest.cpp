/*
 * Checks how a person takes, queues and leaves jobs, how satiety falls and is restored by eating,
 * and how the menu job walks a person back and forth with a greeting. Each test builds people with
 * Unit from the PeopleTest fixture, drives them through SetJob, SetNextJob, Eat or GameRefresh,
 * then reads the fields back. Settings such as the hunger period, the meal stock and the screen
 * saver flag live in the shared gProfile, so each test sets the ones it relies on.
 */
#include "OUnit.h"

#include "PeopleKit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Writes a model with a one-frame standing strip, an eight-frame walking strip, and growup and
// wave strips for direction 4 only, the facing the greeting checks expect.
class Jobs : public PeopleTest {
protected:
    Jobs() {
        model.Strip(ANIM_STAND_STOP, 1, {12, 38});
        model.Strip(ANIM_STAND_MOVE, 8, {12, 38});
        model.Strip(ANIM_SPECIALS_GROWUP, 6, {12, 38}, {4});
        model.Strip(ANIM_SPECIALS_WAVE, 4, {12, 38}, {4});
        model.Write(folders);
    }
};

} // namespace

TEST_F(Jobs, SetJobStartsTheJobInSubStateOneAndKeepsTheOldOneAsPrevious) {
    OUnit* person = Unit(Proto(), {300, 300});
    person->job = JOB_UNEMPLOYED;
    person->jobTarget = {2, 7};
    person->nextJob = JOB_BUILDER;
    person->nextJobTarget = {2, 9};
    // Every field SetJob should reset is first made dirty, so each check below shows a reset and
    // not a default.
    person->jobSubState = 4;
    person->jobCounters[0] = person->jobCounters[2] = 5;
    person->jobPos[1] = {3, 4};
    person->occupiedPosIdx = 12;
    EXPECT_EQ(person->SetJob(JOB_GOTO_EAT, {2, 3}), 1);
    EXPECT_EQ(person->job, JOB_GOTO_EAT);
    EXPECT_EQ(person->jobTarget, (sEntityIdentifier{2, 3}));
    EXPECT_EQ(person->previousJob, JOB_UNEMPLOYED);
    EXPECT_EQ(person->previousJobTarget, (sEntityIdentifier{2, 7}));
    EXPECT_EQ(person->nextJob, JOB_NONE);
    EXPECT_EQ(person->nextJobTarget, (sEntityIdentifier{0, -1}));
    EXPECT_EQ(person->jobSubState, 1u);
    EXPECT_EQ(person->jobCounters[0] + person->jobCounters[1] + person->jobCounters[2], 0u);
    EXPECT_EQ(person->jobPos[1].x, 0);
    EXPECT_EQ(person->occupiedPosIdx, -1);

    // The ship basket job also moves the current job and its target into the previous ones.
    EXPECT_EQ(person->SetShipBasketJob(JOB_ZOVEROVE, {2, -1}), 1);
    EXPECT_EQ(person->job, JOB_ZOVEROVE);
    EXPECT_EQ(person->previousJob, JOB_GOTO_EAT);
    EXPECT_EQ(person->previousJobTarget, (sEntityIdentifier{2, 3}));
}

TEST_F(Jobs, OnlyAFedUnemployedPersonWithNothingOnOfferTakesQueuedWork) {
    struct Case {
        eJobState job;
        float satiety;
        eJobState pending;
        bool taken;
    };
    // Satiety 40 is the lowest accepted value and 39.9 is refused; a pending offer, or any job but
    // unemployed, refuses too.
    const Case cases[] = {
        {JOB_UNEMPLOYED, 39.9f, JOB_NONE, false}, {JOB_UNEMPLOYED, 40, JOB_NONE, true},
        {JOB_UNEMPLOYED, 200, JOB_NONE, true},    {JOB_UNEMPLOYED, 90, JOB_SAWMILL, false},
        {JOB_HOUSE_GARDEN, 90, JOB_NONE, false},  {JOB_KID, 90, JOB_NONE, false},
    };
    OUnitProto* proto = Proto();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.job << " at " << c.satiety);
        OUnit* person = Unit(proto, {300, 300});
        person->job = c.job;
        person->satiety = c.satiety;
        person->nextJob = c.pending;
        EXPECT_EQ(person->SetNextJob(JOB_BUILDER, {2, 4}), c.taken);
        EXPECT_EQ(person->nextJob, c.taken ? JOB_BUILDER : c.pending);
        // A refused offer leaves the target as the person was created, which must equal a default
        // identifier.
        const sEntityIdentifier offered = c.taken ? sEntityIdentifier{2, 4} : sEntityIdentifier{};
        EXPECT_EQ(person->nextJobTarget, offered);
        EXPECT_EQ(person->job, c.job) << "taken at the next decision, not now";
    }
    OUnit* person = Unit(proto, {300, 300});
    person->job = JOB_UNEMPLOYED;
    ASSERT_TRUE(person->SetNextJob(JOB_BUILDER, {2, 4}));
    // Refused because nextJob already holds the builder offer.
    EXPECT_FALSE(person->SetNextJob(JOB_WINDMILL, {2, 5})) << "a second offer";
    EXPECT_EQ(person->nextJob, JOB_BUILDER);
}

TEST_F(Jobs, SatietyFallsToNothingInFiveMinutesExceptForChildrenAndUnderTheScreenSaver) {
    OUnitProto* proto = Proto();
    OUnit* person = Unit(proto, {300, 300});
    gProfile.HungerPeriod = 300;
    int tick = 0;
    // The 20000-tick cap ends the loop even if satiety never reaches 0.
    while (person->satiety > 0 && tick < 20000) {
        person->GameRefresh();
        tick++;
    }
    // 100 / 300 / 50 taken 15000 times as floats runs out two ticks early.
    EXPECT_EQ(tick, 14998);
    person->GameRefresh();
    EXPECT_EQ(person->satiety, 0) << "never below 0";

    struct Case {
        const char* name;
        eJobState job;
        bool screenSaver;
        bool frozen;
    };
    const Case still[] = {
        {"a child", JOB_KID, false, false},
        {"under the screen saver", JOB_UNEMPLOYED, true, false},
        {"frozen", JOB_UNEMPLOYED, false, true},
    };
    // Each case refreshes a fresh person 100 times and satiety must stay at 100. The last case
    // sets the screen saver flag back to false.
    for (const Case& c : still) {
        SCOPED_TRACE(c.name);
        OUnit* other = Unit(proto, {300, 300});
        other->job = c.job;
        other->frozen = c.frozen;
        gProfile.ScreenSaverActive = c.screenSaver;
        for (int i = 0; i < 100; i++)
            other->GameRefresh();
        EXPECT_EQ(other->satiety, 100);
    }
}

TEST_F(Jobs, EatingAtHomeTakesAMealBelowThirty) {
    struct Case {
        int meal, mealPerEat;
        float satiety;
        bool eats;
        int mealAfter;
    };
    // Eating needs satiety below 30 and at least one meal: 29.9 eats, 30 does not, and 0 meals
    // stops it. With 2 meals and 3 per eat the stock ends at 0.
    const Case cases[] = {
        {5, 1, 29.9f, true, 4}, {5, 1, 30, false, 5}, {0, 1, 5, false, 0},
        {1, 1, 0, true, 0},     {2, 3, 10, true, 0}, // never below nothing
    };
    for (const Case& c : cases) {
        OUnit* person = Unit(Proto(), {300, 300});
        gProfile.Resources.Meal = c.meal;
        gProfile.MealPerEat = c.mealPerEat;
        gProfile.People.NotHungryAdults = 3;
        person->satiety = c.satiety;
        person->Eat();
        EXPECT_EQ(gProfile.Resources.Meal, c.mealAfter);
        EXPECT_EQ(person->satiety, c.eats ? 100 : c.satiety);
        // Each meal eaten adds one to the count of not hungry adults.
        EXPECT_EQ(gProfile.People.NotHungryAdults, c.eats ? 4 : 3);
    }
}

TEST_F(Jobs, AnAdultCountsAsNotHungryFromTwenty) {
    OUnit* person = Unit(Proto(), {300, 300});
    const struct {
        eJobState job;
        float satiety;
        bool notHungry;
    } cases[] = {{JOB_UNEMPLOYED, 20, true},
                 {JOB_UNEMPLOYED, 19.99f, false},
                 {JOB_KID, 100, false},
                 {JOB_NONE, 50, true}};
    // The same person is reused, since only job and satiety matter: satiety 20 counts and 19.99
    // does not, a child never counts, and JOB_NONE counts as an adult.
    for (const auto& c : cases) {
        person->job = c.job;
        person->satiety = c.satiety;
        EXPECT_EQ(person->IsNotHungryAdult(), c.notHungry);
    }
}

TEST_F(Jobs, ANewSubStateRunsItsEntryInTheSameTick) {
    OUnit* person = Unit(Proto(), {930, 260});
    person->speed = 0.5f;
    person->SetJob(JOB_MENU, {});
    EXPECT_EQ(person->position.x, 930) << "SetJob only arms the job";
    person->GameRefresh();
    // Sub-state 1 set the meeting point and went to 3, whose entry started the walk and took
    // its first step.
    EXPECT_EQ(person->jobSubState, 3u);
    EXPECT_EQ(person->jobPos[0].x, 640);
    EXPECT_EQ(person->jobPos[1].x, 830);
    // The first step at speed 0.5 from 930 gives 929.5; direction 6 is the leftward facing.
    EXPECT_EQ(person->position.x, 929.5f);
    EXPECT_EQ(person->direction, 6u);
    EXPECT_EQ(person->target.x, 640);
}

TEST_F(Jobs, MenuWalkersMeetGreetAndWalkOffTheScreenForEver) {
    struct Case {
        const char* name;
        const char* protoFile;
        pos2 start;
        std::initializer_list<int> greetingDraws;
        std::vector<float> turns; // x where the walking direction reverses
        eAnimationState greeting;
    };
    // In these cases the draws scripted for each tick pick the greeting: none or {0, 0} give
    // growup for the women and the man, {1, 1} gives wave, and the child waves with none.
    const Case cases[] = {
        {"a man from the right", "man.ent", {930, 260}, {}, {640, 830, 640}, ANIM_SPECIALS_GROWUP},
        {"a woman from the left",
         "woman.ent",
         {-120, 261},
         {0, 0},
         {160, -40, 160},
         ANIM_SPECIALS_GROWUP},
        {"a waving woman", "woman.ent", {0, 261}, {1, 1}, {160, -160, 160}, ANIM_SPECIALS_WAVE},
        {"a child waves", "girl.ent", {830, 261}, {}, {640, 930, 640}, ANIM_SPECIALS_WAVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OUnit* walker = Unit(Proto(c.protoFile), c.start);
        walker->speed = 0.5f;
        walker->animSpeed = 18;
        walker->SetJob(JOB_MENU, {});
        std::vector<float> turns;
        std::vector<eAnimationState> greetings;
        float lastX = walker->position.x;
        int sense = 0;
        // Stops after as many reversals as expected, or after 3000 ticks, so a walker that never
        // turns still ends.
        for (int tick = 0; tick < 3000 && turns.size() < c.turns.size(); tick++) {
            KRandom::script(c.greetingDraws);
            walker->GameRefresh();
            // Sub-state 4 is the greeting; its animation is recorded once per leg, at the first
            // tick seen in it before the next reversal.
            if (walker->jobSubState == 4 && greetings.size() < turns.size() + 1) {
                greetings.push_back(walker->animState);
                EXPECT_EQ(walker->direction, 4u);
                EXPECT_EQ(walker->position.y, c.start.y + 1) << "a step towards the viewer";
            }
            float moved = walker->position.x - lastX;
            // The sign of this tick's x move. A change of sign records the x before it, the point
            // where the walk reversed, which must be within 0.6 of the expected point at speed
            // 0.5.
            int now = moved > 0 ? 1 : moved < 0 ? -1 : 0;
            if (now != 0 && sense != 0 && now != sense)
                turns.push_back(lastX);
            if (now != 0)
                sense = now;
            lastX = walker->position.x;
        }
        ASSERT_EQ(turns.size(), c.turns.size());
        for (size_t i = 0; i < turns.size(); i++)
            EXPECT_NEAR(turns[i], c.turns[i], 0.6f) << "turn " << i;
        ASSERT_FALSE(greetings.empty());
        EXPECT_EQ(greetings[0], c.greeting);
        // After the greeting the walker steps back to its starting row.
        EXPECT_EQ(walker->position.y, c.start.y) << "back in line";
    }
}
