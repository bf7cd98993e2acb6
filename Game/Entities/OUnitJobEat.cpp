// The way to a meal: home to eat from the stock, or, once the tavern and the wind mill stand,
// a place in the tavern queue until the tavern feeds the person. Either way the person goes
// back to the job it had before.

#include "OUnit.h"

#include "IWorld.h"
#include "KRandom.h"
#include "OBuilding.h"
#include "OProfile.h"
#include "OTavernQueue.h"

namespace {

enum eEatSubState : uint32_t {
    EAT_START = 1,
    EAT_HOME = 13, // to the house, and for the tavern queue to its head
    EAT_TO_DOOR = 14,
    EAT_INSIDE = 15,
    EAT_OUT = 16,
};

enum eQueueSubState : uint32_t {
    QUEUE_START = 1,
    QUEUE_WAIT = 4,
    QUEUE_MOVE = 9,  // walking to the place, and up the queue
    QUEUE_TO = 13,   // to the head of the queue
    QUEUE_FULL = 20, // every place is taken: waiting at the head for one to free
};

// Where the queue starts, and where a newcomer waits while every place is taken.
constexpr pos2 kQueueHead{625, 468};

bool EatsAtTavern() {
    return gProfile.Buildings.TavernCompleted && gProfile.Buildings.WindMillCompleted;
}

} // namespace

void OUnit::GameRefresh_JOB_GOTO_EAT() {
    if (PalaceCheck())
        return;
    if (satiety < 20 && EatsAtTavern()) {
        jobSubState = QUEUE_START;
        job = JOB_TAVERNQUEUE;
        jobTarget = world ? world->GetTavern() : sEntityIdentifier{};
        visible = true;
        GameRefresh_JOB_TAVERNQUEUE();
        return;
    }
    OBuilding* house = BuildingOf(jobTarget);
    if (!house)
        return;
    RunSubStates([&](bool entered) {
        switch (jobSubState) {
        case EAT_START:
            jobSubState = EAT_HOME;
            break;
        case EAT_HOME:
            if (Walk(entered, EntranceOf(*house, -45, 20), true))
                jobSubState = EAT_TO_DOOR;
            break;
        case EAT_TO_DOOR:
            if (Walk(entered, EntranceOf(*house), false))
                jobSubState = EAT_INSIDE;
            break;
        case EAT_INSIDE:
            if (entered) {
                visible = false;
                break;
            }
            if (!EatsAtTavern())
                Eat();
            if (KRandom::next() % 200 == 0 && satiety > 20) {
                visible = true;
                jobSubState = EAT_OUT;
            }
            break;
        case EAT_OUT:
            if (Walk(entered, EntranceOf(*house, -45, 0), false))
                SetJob(previousJob, previousJobTarget);
            break;
        }
    });
}

bool OUnit::TakeTavernQueuePlace() {
    // The first free place; with every place taken the person waits rather than take a place
    // from somebody who then could never be fed.
    const unsigned place = gProfile.GetFirstFreeTavernQueuePositionIdx();
    if (place >= unsigned(OProfile::TAVERN_QUEUE_PLACES) ||
        gProfile.TavernQueueUnits[place].id != -1)
        return false;
    gProfile.People.TavernQueueCount++;
    jobCounters[0] = place;
    gProfile.TavernQueueUnits[place] = {ENTITY_UNIT, id};
    SetTargetPos(gProfile.TavernQueuePositions[place], false);
    return true;
}

void OUnit::GameRefresh_JOB_TAVERNQUEUE() {
    if (PalaceCheck())
        return;
    if (gProfile.Buildings.PalacePhase != 0 && gProfile.People.NotHungryAdults <= 40 &&
        (jobSubState == QUEUE_MOVE || jobSubState == QUEUE_WAIT))
        FeedTavernQueue(gProfile, world);
    if (satiety > 20) {
        SetJob(previousJob, previousJobTarget);
        return;
    }
    RunSubStates([&](bool entered) {
        switch (jobSubState) {
        case QUEUE_START:
            jobSubState = QUEUE_TO;
            break;
        case QUEUE_TO:
            if (Walk(entered, kQueueHead, true))
                jobSubState = TakeTavernQueuePlace() ? QUEUE_MOVE : QUEUE_FULL;
            break;
        case QUEUE_FULL:
            if (entered)
                SetAnimationState(ANIM_STAND_STOP);
            else if (TakeTavernQueuePlace())
                jobSubState = QUEUE_MOVE;
            else
                StepAnimationFrame();
            break;
        case QUEUE_MOVE: {
            StepAnimationFrame();
            if (!MoveWithTarget())
                break;
            uint32_t& place = jobCounters[0];
            if (place > 0 && place < unsigned(OProfile::TAVERN_QUEUE_PLACES) &&
                gProfile.TavernQueueUnits[place - 1].id == -1) {
                gProfile.TavernQueueUnits[place] = {};
                place--;
                gProfile.TavernQueueUnits[place] = {ENTITY_UNIT, id};
                SetTargetPos(gProfile.TavernQueuePositions[place], false);
            } else {
                jobSubState = QUEUE_WAIT;
            }
            break;
        }
        case QUEUE_WAIT:
            if (entered)
                QueueWaiting();
            else if (StepAnimationFrame())
                jobSubState = QUEUE_MOVE;
            break;
        }
    });
}

void OUnit::QueueWaiting() {
    const OBuilding* tavern = BuildingOf(jobTarget);
    static const eAnimationState upset[] = {ANIM_SPECIALS_FULLPANIC, ANIM_SPECIALS_DISTRESS,
                                            ANIM_SPECIALS_FROWN};
    if (tavern && (tavern->pirated || tavern->warnMeal || tavern->warnFlour)) {
        direction = 4;
        SetAnimationState(upset[KRandom::next() % 3]);
        return;
    }
    if (IsWoman()) {
        if (KRandom::next() % 5 == 0) {
            static const eAnimationState pastimes[] = {
                ANIM_SPECIALS_DISTRESS,   ANIM_SPECIALS_YOYO,      ANIM_SPECIALS_STRETCH,
                ANIM_SPECIALS_SWEEP_SELF, ANIM_SPECIALS_FULLPANIC, ANIM_SPECIALS_WELLNESS,
                ANIM_SPECIALS_YOYO,       ANIM_SPECIALS_YOYO,      ANIM_SPECIALS_FROWN,
            };
            SetAnimationState(pastimes[KRandom::next() % 9]);
            return;
        }
    } else if (KRandom::next() % 8 == 0) {
        static const eAnimationState impatient[] = {ANIM_SPECIALS_DISTRESS, ANIM_SPECIALS_FULLPANIC,
                                                    ANIM_SPECIALS_FROWN};
        SetAnimationState(impatient[KRandom::next() % 3]);
        return;
    }
    direction = 2;
    SetAnimationState(ANIM_STAND_STOP);
}
