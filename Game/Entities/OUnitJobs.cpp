// The job machinery every job shares: the tick, hunger, switching jobs and taking work from
// the world's queue.

#include "OUnit.h"

#include "OProfile.h"

#include <algorithm>

void OUnit::GameRefresh() {
    if (frozen)
        return;
    // Children never get hungry, and time stands still under the screen saver.
    if (job != JOB_KID && !gProfile.ScreenSaverActive) {
        satiety -= 100.0f / gProfile.HungerPeriod / 50.0f;
        if (satiety < 0)
            satiety = 0;
    }
    switch (job) {
    case JOB_MENU:
        GameRefresh_JOB_MENU();
        break;
    default: // no job, or one of the jobs whose handlers come with the kingdom's people
        break;
    }
}

int OUnit::SetJob(eJobState newJob, sEntityIdentifier target) {
    std::fill(std::begin(jobCounters), std::end(jobCounters), 0u);
    ClearAllJobPos();
    previousJob = job;
    previousJobTarget = jobTarget;
    jobSubState = 1;
    job = newJob;
    nextJob = JOB_NONE;
    nextJobTarget = {};
    jobTarget = target;
    jobChanged = true;
    return 1;
}

int OUnit::SetShipBasketJob(eJobState newJob, sEntityIdentifier target) {
    return SetJob(newJob, target);
}

bool OUnit::SetNextJob(eJobState newJob, sEntityIdentifier target) {
    if (job != JOB_UNEMPLOYED || nextJob != JOB_NONE || satiety < 40)
        return false;
    nextJob = newJob;
    nextJobTarget = target;
    return true;
}

void OUnit::Eat() {
    OProfile::sResources& stock = gProfile.Resources;
    if (stock.Meal < 1 || satiety >= 30)
        return;
    // A meal may cost more than is left; the stock stops at nothing.
    stock.Meal = std::max(0, stock.Meal - gProfile.MealPerEat);
    satiety = 100;
    gProfile.People.NotHungryAdults++;
}

bool OUnit::IsNotHungryAdult() const {
    return job != JOB_KID && satiety >= 20;
}

bool OUnit::Walk(bool entered, pos2 to, bool withPathFinder) {
    if (entered)
        SetTargetPos(to, withPathFinder);
    StepAnimationFrame();
    return MoveWithTarget();
}
