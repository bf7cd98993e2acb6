// The job machinery every job shares: the tick, hunger, switching jobs and taking work from
// the world's queue.

#include "OUnit.h"

#include "IWorld.h"
#include "OBuilding.h"
#include "OBuildingProto.h"
#include "OProfile.h"
#include "OSound.h"

#include <algorithm>

// A frozen unit skips the whole tick: it neither gets hungrier nor runs its job.
void OUnit::GameRefresh() {
    if (frozen)
        return;
    // Children never get hungry, and time stands still under the screen saver.
    if (job != JOB_KID && !gProfile.ScreenSaverActive) {
        // Each tick drains 100 / HungerPeriod / 50 points. With HungerPeriod 100 that is 0.02 a
        // tick, so a full 100 lasts 5000 ticks.
        satiety -= 100.0f / gProfile.HungerPeriod / 50.0f;
        if (satiety < 0)
            satiety = 0;
    }
    // Each job has its own handler. A job not listed here does nothing on its tick, though hunger
    // above still drains.
    switch (job) {
    case JOB_GOTO_EAT:
        GameRefresh_JOB_GOTO_EAT();
        break;
    case JOB_KID:
        GameRefresh_JOB_KID();
        break;
    case JOB_UNEMPLOYED_WELCOME:
        GameRefresh_JOB_UNEMPLOYED_WELCOME();
        break;
    case JOB_UNEMPLOYED:
        GameRefresh_JOB_UNEMPLOYED();
        break;
    case JOB_HOUSE_INSIDE:
        GameRefresh_JOB_HOUSE_INSIDE();
        break;
    case JOB_HOUSE_INSIDE_WELCOME:
        GameRefresh_JOB_HOUSE_INSIDE_WELCOME();
        break;
    case JOB_HOUSE_GARDEN_WELCOME:
        GameRefresh_JOB_HOUSE_GARDEN_WELCOME();
        break;
    case JOB_HOUSE_GARDEN:
        GameRefresh_JOB_HOUSE_GARDEN();
        break;
    case JOB_BUILDER:
        GameRefresh_JOB_BUILDER();
        break;
    case JOB_TRANSPORT_WORKER:
        GameRefresh_JOB_TRANSPORT_WORKER();
        break;
    case JOB_ZOVEROVE:
        GameRefresh_JOB_ZOVEROVE();
        break;
    case JOB_VUZEDE:
        GameRefresh_JOB_VUZEDE();
        break;
    case JOB_ZAVORUD:
        GameRefresh_JOB_ZAVORUD();
        break;
    case JOB_VAVIDADO:
        GameRefresh_JOB_VAVIDADO();
        break;
    case JOB_VAVIDADO_OUTRO:
        GameRefresh_JOB_VAVIDADO_OUTRO();
        break;
    case JOB_QUEEN:
        GameRefresh_JOB_QUEEN();
        break;
    case JOB_SHIP_BASKET:
        GameRefresh_JOB_SHIP_BASKET();
        break;
    case JOB_TAVERNQUEUE:
        GameRefresh_JOB_TAVERNQUEUE();
        break;
    case JOB_MENU:
        GameRefresh_JOB_MENU();
        break;
    case JOB_WINDMILL:
        GameRefresh_JOB_WINDMILL();
        break;
    case JOB_SAWMILL:
        GameRefresh_JOB_SAWMILL();
        break;
    case JOB_HAPPY_END:
        GameRefresh_JOB_HAPPY_END();
        break;
    default: // no job, 9, or a value no job has
        break;
    }
}

// --- Helpers the handlers share

OBuilding* OUnit::BuildingOf(sEntityIdentifier building) const {
    // Gives null when there is no world, the id finds nothing, or the entity is not a building.
    // The static_cast runs only after the kind check.
    OEntity* entity = world ? world->GetEntity(building) : nullptr;
    return entity && entity->kind == ENTITY_BUILDING ? static_cast<OBuilding*>(entity) : nullptr;
}

pos2 OUnit::EntranceOf(OBuilding& building, float dx, float dy) {
    const pos2 entrance = building.GetPos(BPOS_ENTRANCE);
    return {entrance.x + dx, entrance.y + dy};
}

void OUnit::PlaySlot(int slot) {
    // Out-of-range slots are ignored, so the -1 that WorkSound gives for a non-work animation
    // plays nothing.
    if (slot >= 0 && slot < SOUND_SLOT_COUNT)
        gSound.Play(gSound.slots[slot], false);
}

void OUnit::ReleaseHeldPos(OBuilding* building) {
    // Only an index inside the building's table is released. The index is reset either way, so a
    // second call releases nothing.
    if (building && occupiedPosIdx >= 0 && occupiedPosIdx < OBuilding::POS_COUNT)
        building->ReleasePosByIdx(unsigned(occupiedPosIdx));
    occupiedPosIdx = -1;
}

// Once the palace fireworks start, any handler that calls this switches the unit to the happy end
// and runs its first tick at once. It returns true so the caller stops its own work for this tick.
bool OUnit::PalaceCheck() {
    const OBuilding* palace = world ? BuildingOf(world->GetPalace()) : nullptr;
    if (!palace || !palace->fireworkStarted)
        return false;
    jobSubState = 1;
    job = JOB_HAPPY_END;
    GameRefresh_JOB_HAPPY_END();
    return true;
}

void OUnit::TurnBy(unsigned steps) {
    direction = (direction + steps) % DIRECTION_COUNT;
    SetAnimationState(animState);
}

// The job goes back to the queue before the unit leaves it. After the two SetJob calls previousJob
// is JOB_UNEMPLOYED, with home as its target.
void OUnit::LeaveToEat(bool atFront) {
    if (world)
        world->AddNewJob(job, jobTarget, atFront);
    SetJob(JOB_UNEMPLOYED, home);
    SetJob(JOB_GOTO_EAT, home);
}

bool OUnit::StandsWalkable() {
    return world && !world->IsBlockedPos({position.x, position.y});
}

// Resets counters, held positions and the sub-state to 1, and drops any pending next job. The old
// job and target are kept as previous. It always returns 1.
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

// An offer is taken only by an unemployed unit with nothing pending and satiety of at least 40. A
// second offer is refused until the pending one is cleared.
bool OUnit::SetNextJob(eJobState newJob, sEntityIdentifier target) {
    if (job != JOB_UNEMPLOYED || nextJob != JOB_NONE || satiety < 40)
        return false;
    nextJob = newJob;
    nextJobTarget = target;
    return true;
}

void OUnit::Eat() {
    sResources& stock = gProfile.Resources;
    // Eating needs at least one meal in stock and satiety below 30. It then refills to 100 and
    // counts one more fed adult.
    if (stock.Meal < 1 || satiety >= 30)
        return;
    // A meal may cost more than is left; the stock stops at nothing.
    stock.Pay(sResourceCost{}.With(RESOURCE_MEAL, gProfile.MealPerEat));
    satiety = 100;
    gProfile.People.NotHungryAdults++;
}

bool OUnit::IsNotHungryAdult() const {
    // 20 is the same threshold below which the work handlers send a unit to eat.
    return job != JOB_KID && satiety >= 20;
}

// The target is set only on the tick the sub-state is entered. Every tick then advances the
// animation and one step. It returns true on arrival, or at once if the target is (0, 0).
bool OUnit::Walk(bool entered, pos2 to, bool withPathFinder) {
    if (entered)
        SetTargetPos(to, withPathFinder);
    StepAnimationFrame();
    return MoveWithTarget();
}
