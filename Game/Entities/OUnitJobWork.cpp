// The workers: builders and transport workers on a building site, hands at the wind mill and
// the saw mill. They take their jobs from the world's queue; a hungry worker puts the job back
// (builders and transport workers at the front, mill hands at the back) and goes to eat. The
// job target is the building worked on.

#include "OUnit.h"

#include "IWorld.h"
#include "KRandom.h"
#include "OBuilding.h"
#include "OBuildingProto.h"
#include "OProfile.h"
#include "OSound.h"
#include "OUnitProto.h"

#include <algorithm>

namespace {

enum eWorkSubState : uint32_t {
    WORK_START = 1,
    WORK_CARRY = 3,     // the wind-mill hand's sack of flour
    WORK_PAUSE = 9,     // at the Transport point, sawing, or back from the sack
    WORK_TO_SPOT = 10,  // to a builder's or a hand's spot
    WORK_AT_SPOT = 11,  // building, or the mill's work
    WORK_DONE = 12,     // the site is finished: to the Transport point and unemployed
    WORK_TO_SITE = 13,  // to the building, or the saw mill's block
    WORK_TO_EAT = 17,   // hungry on the site: to the Transport point first
    WORK_TO_STORE = 18, // the transport worker's way to the store
};

// Where the wind-mill hand leaves a sack of flour, and where the saw-mill hand saws.
constexpr pos2 kFlourDrop{706, 472};
constexpr pos2 kSawBlock{647, 352};

// The sound of a work animation: digging, the pickaxe and the hammer.
int WorkSound(eAnimationState state) {
    switch (state) {
    case ANIM_SPECIALS_DIG:
        return SOUND_DIG;
    case ANIM_SPECIALS_PICKAXE:
        return SOUND_PICKAXE;
    case ANIM_SPECIALS_HAMMER:
        return SOUND_HAMMER;
    default:
        return -1;
    }
}

bool IsMine(const OBuildingProto& proto) {
    return proto.miniGameType == MINIGAME_GOLDMINE || proto.miniGameType == MINIGAME_STONEMINE;
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// A builder who was counted as present leaves the site.
void LeaveSite(OBuilding& site, uint32_t present) {
    if (present == 1)
        site.workers = std::max(0, site.workers - 1);
}

} // namespace

// --- Builders

eAnimationState OUnit::BuilderAnimation(const OBuilding& site) const {
    const OBuildingProto& building = *site.proto;
    if (!building.Anim_Man.empty())
        return OUnitProto::GetAnimationState(IsWoman() ? building.Anim_Woman : building.Anim_Man);
    if (IsMine(building))
        return IsMan() ? ANIM_SPECIALS_PICKAXE : ANIM_SPECIALS_DIG;
    if (site.percent >= 20)
        return ANIM_SPECIALS_HAMMER;
    // The foundations are dug, except where there is ground already: a farm, or the palace
    // once a phase of it stands.
    const bool laid =
        Contains(building.name, "farm") ||
        (Contains(building.name, "palace") && gProfile.Buildings.PalacePhasesBuilt != 0);
    return laid ? ANIM_SPECIALS_HAMMER : ANIM_SPECIALS_DIG;
}

void OUnit::GameRefresh_JOB_BUILDER() {
    if (PalaceCheck())
        return;
    OBuilding* site = BuildingOf(jobTarget);
    if (!site || !site->proto)
        return;
    const bool finished = site->percent >= 100;
    RunSubStates([&](bool entered) {
        switch (jobSubState) {
        case WORK_START:
            jobSubState = WORK_TO_SITE;
            break;
        case WORK_TO_SITE:
            if (!entered && finished)
                SetJob(JOB_UNEMPLOYED, home);
            else if (!entered && satiety < 20)
                LeaveToEat(true);
            else if (Walk(entered, site->GetPos(BPOS_TRANSPORT), true))
                jobSubState = WORK_TO_SPOT;
            break;
        case WORK_TO_SPOT:
            if (entered) {
                occupiedPosIdx = site->GetFirstFreePosIdx(BPOS_BUILDER01);
                if (occupiedPosIdx != -1)
                    jobPos[0] = site->GetPos(unsigned(occupiedPosIdx));
            } else if (finished) {
                ReleaseHeldPos(site);
                jobSubState = WORK_DONE;
                break;
            }
            // With no spot free the walk to (0, 0) ends at once: work where it stands.
            if (Walk(entered, jobPos[0], true))
                jobSubState = WORK_AT_SPOT;
            break;
        case WORK_AT_SPOT:
            if (entered) {
                const pos2 pivot = site->GetPos(BPOS_PIVOT);
                SetDirection(pivot.x - jobPos[0].x, pivot.y - jobPos[0].y);
                SetAnimationState(BuilderAnimation(*site));
                PlaySlot(WorkSound(animState));
                if (jobCounters[0] == 0) {
                    site->workers++;
                    jobCounters[0] = 1; // counted as present
                }
            } else if (finished) {
                LeaveSite(*site, jobCounters[0]);
                ReleaseHeldPos(site);
                jobSubState = WORK_DONE;
            } else if (StepAnimationFrame()) {
                // Digging gives way to hammering once the foundations are laid.
                if (animState != ANIM_SPECIALS_HAMMER && !IsMine(*site->proto) &&
                    site->percent > 20 && site->proto->Anim_Man.empty()) {
                    SetAnimationState(ANIM_SPECIALS_HAMMER);
                    PlaySlot(SOUND_HAMMER);
                }
                // Every fifth animation the tool is heard again.
                if (++jobCounters[2] > 4) {
                    jobCounters[2] = 0;
                    PlaySlot(WorkSound(animState));
                }
                if (satiety < 20) {
                    LeaveSite(*site, jobCounters[0]);
                    ReleaseHeldPos(site);
                    jobSubState = WORK_TO_EAT;
                }
            }
            break;
        case WORK_TO_EAT:
            if (!entered && finished)
                jobSubState = WORK_DONE;
            else if (Walk(entered, site->GetPos(BPOS_TRANSPORT), false))
                LeaveToEat(true);
            break;
        case WORK_DONE:
            if (Walk(entered, site->GetPos(BPOS_TRANSPORT), false))
                SetJob(JOB_UNEMPLOYED, home);
            break;
        }
    });
}

// --- Transport workers

void OUnit::GameRefresh_JOB_TRANSPORT_WORKER() {
    if (PalaceCheck())
        return;
    OBuilding* site = BuildingOf(jobTarget);
    if (!site || !site->proto)
        return;
    const bool finished = site->percent >= 100;
    auto workFinished = [&] {
        SetJob(JOB_UNEMPLOYED, home);
        target = {};
        wayPoint = {};
        moveAnimState = ANIM_STAND_MOVE;
    };
    RunSubStates([&](bool entered) {
        switch (jobSubState) {
        case WORK_START:
            jobSubState = WORK_TO_STORE;
            break;
        case WORK_TO_STORE:
            if (entered) {
                SetTargetPos(gProfile.TransportWorkerTarget, true);
                const bool hops = KRandom::next() % 2 == 1 && IsMan();
                moveAnimState = hops ? ANIM_STAND_MOVE_HOP : ANIM_STAND_MOVE;
            }
            if (finished) {
                workFinished();
            } else if (satiety < 20) {
                LeaveToEat(true);
                moveAnimState = ANIM_STAND_MOVE;
            } else {
                StepAnimationFrame();
                if (MoveWithTarget())
                    jobSubState = WORK_TO_SITE;
            }
            break;
        case WORK_TO_SITE:
            if (entered) {
                static const eAnimationState loads[] = {
                    ANIM_STAND_MOVE_BOX01, ANIM_STAND_MOVE_BOX02, ANIM_STAND_MOVE_SACK};
                const unsigned load = KRandom::next() % 3;
                // Only men carry the second kind of box.
                moveAnimState = load == 1 && !IsMan() ? ANIM_STAND_MOVE_BOX01 : loads[load];
            } else if (finished) {
                workFinished();
                break;
            }
            if (Walk(entered, site->GetPos(BPOS_TRANSPORT), true))
                jobSubState = WORK_PAUSE;
            break;
        case WORK_PAUSE:
            if (entered) {
                direction = 4;
                if (!world || world->IsTransportPointTaken() || !IsMan()) {
                    jobSubState = WORK_TO_STORE; // drops the load and turns back
                    break;
                }
                world->SetTransportPointTaken(true);
                if (KRandom::next() % 100 < 40 || IsMine(*site->proto)) {
                    jobCounters[1] = 2;
                    SetAnimationState(ANIM_SPECIALS_MEASURE);
                } else {
                    jobCounters[1] = 10;
                    SetAnimationState(ANIM_SPECIALS_MIX_CONCRETE);
                }
            } else if (finished) {
                world->SetTransportPointTaken(false);
                jobSubState = WORK_DONE;
            } else if (StepAnimationFrame() && --jobCounters[1] == 0) {
                world->SetTransportPointTaken(false);
                jobSubState = WORK_TO_STORE;
            }
            break;
        case WORK_DONE:
            if (entered)
                moveAnimState = ANIM_STAND_MOVE;
            if (Walk(entered, site->GetPos(BPOS_TRANSPORT), false))
                SetJob(JOB_UNEMPLOYED, home);
            break;
        }
    });
}

// --- The wind mill

void OUnit::GameRefresh_JOB_WINDMILL() {
    if (PalaceCheck())
        return;
    OBuilding* mill = BuildingOf(jobTarget);
    if (!mill || !mill->proto)
        return;
    const bool tavern = gProfile.Buildings.TavernCompleted;
    RunSubStates([&](bool entered) {
        switch (jobSubState) {
        case WORK_START:
            occupiedPosIdx = mill->GetFirstFreePosIdx(BPOS_WORK01);
            if (occupiedPosIdx != -1)
                jobPos[0] = mill->GetPos(unsigned(occupiedPosIdx));
            jobSubState = WORK_TO_SITE;
            break;
        case WORK_TO_SITE:
            if (Walk(entered, mill->GetPos(BPOS_TRANSPORT), true))
                jobSubState = WORK_TO_SPOT;
            break;
        case WORK_TO_SPOT:
            if (Walk(entered, jobPos[0], false))
                jobSubState = WORK_AT_SPOT;
            break;
        case WORK_AT_SPOT:
            if (entered) {
                WindMillWork(*mill);
            } else if (StepAnimationFrame()) {
                const unsigned frame = mill->gardenFrame > 0 ? unsigned(mill->gardenFrame) : 0;
                if (satiety < 20) {
                    ReleaseHeldPos(mill);
                    LeaveToEat(false);
                } else if (frame != jobCounters[2] || uint32_t(mill->pirated) != jobCounters[1]) {
                    WindMillWork(*mill); // the mill has changed: a new animation
                }
            }
            break;
        case WORK_CARRY:
            if (entered)
                moveAnimState = tavern ? ANIM_STAND_MOVE_SACK : ANIM_STAND_MOVE;
            if (Walk(entered, kFlourDrop, false)) {
                moveAnimState = ANIM_STAND_MOVE;
                jobSubState = WORK_PAUSE;
            }
            break;
        case WORK_PAUSE:
            if (entered) {
                if (!tavern) {
                    SetAnimationState(ANIM_SPECIALS_DISTRESS);
                } else if (IsWoman()) {
                    direction = 5;
                    SetAnimationState(ANIM_SPECIALS_SWEEP_SELF);
                } else {
                    SetAnimationState(ANIM_STAND_STOP);
                }
            } else if (StepAnimationFrame()) {
                jobSubState = WORK_TO_SITE;
            }
            break;
        }
    });
}

void OUnit::WindMillWork(OBuilding& mill) {
    direction = 7;
    jobCounters[2] = mill.gardenFrame > 0 ? unsigned(mill.gardenFrame) : 0;
    jobCounters[1] = mill.pirated ? 1 : 0;
    if (mill.pirated) {
        direction = 4;
        static const eAnimationState panic[] = {ANIM_SPECIALS_FULLPANIC, ANIM_SPECIALS_DISTRESS,
                                                ANIM_SPECIALS_FROWN};
        SetAnimationState(panic[KRandom::next() % 3]);
        return;
    }
    switch (jobCounters[2]) {
    case 0:
        SetAnimationState(ANIM_SPECIALS_BROADCAST);
        return;
    case 3:
        SetAnimationState(ANIM_SPECIALS_SCYTHE);
        return;
    case 4:
        SetAnimationState(ANIM_SPECIALS_DIG);
        PlaySlot(SOUND_DIG);
        return;
    default:
        break;
    }
    if (gProfile.Buildings.TavernCompleted) {
        const pos2 work = mill.GetPos(BPOS_WORK01);
        const float dx = work.x - position.x, dy = work.y - position.y;
        // The hand at the first spot carries the flour to the tavern's store.
        if (dx * dx + dy * dy < 25) {
            jobSubState = WORK_CARRY;
            return;
        }
    }
    if (IsWoman()) {
        direction = 2;
        SetAnimationState(ANIM_SPECIALS_YOYO);
    } else {
        SetAnimationState(ANIM_SPECIALS_MEASURE);
    }
}

// --- The saw mill

void OUnit::GameRefresh_JOB_SAWMILL() {
    if (PalaceCheck())
        return;
    if (!BuildingOf(jobTarget))
        return;
    RunSubStates([&](bool entered) {
        switch (jobSubState) {
        case WORK_START:
            target = {};
            wayPoint = {};
            direction = 1;
            jobSubState = WORK_TO_SITE;
            break;
        case WORK_TO_SITE:
            if (entered)
                moveAnimState = ANIM_STAND_MOVE;
            if (Walk(entered, kSawBlock, true))
                jobSubState = WORK_PAUSE;
            break;
        case WORK_PAUSE:
            if (!entered && !StepAnimationFrame())
                break;
            if (satiety < 20) {
                LeaveToEat(false);
            } else if (entered) {
                TurnBy(KRandom::next() % 5);
                if (IsMan()) {
                    SetAnimationState(ANIM_SPECIALS_WOODCUT);
                } else {
                    // Only men saw: the work goes back to the queue for one of them.
                    if (world)
                        world->AddNewJob(JOB_SAWMILL, jobTarget, false);
                    SetJob(JOB_UNEMPLOYED, home);
                }
            }
            break;
        }
    });
}
