// The households: newcomers moving in, the woman at home who bears the children, and the work
// in the home's garden or orchard. The job target is the home (a house or a farm).

#include "OUnit.h"

#include "IRunningGame.h"
#include "IWorld.h"
#include "KMiscTools.h"
#include "KRandom.h"
#include "OBuilding.h"
#include "OBuildingProto.h"
#include "OProfile.h"
#include "OSound.h"

uint32_t OUnit::lastBabyCry = 0;

namespace {

enum eHouseSubState : uint32_t {
    HOUSE_START = 1,
    HOUSE_SHOW = 9,     // a greeting, or the mother showing her baby
    HOUSE_TO_WORK = 10, // to the garden position
    HOUSE_WORK = 11,
    HOUSE_TO_DOOR = 14,
    HOUSE_INSIDE = 15,
    HOUSE_OUT = 16, // out of the door
    HOUSE_AWAY = 17,
};

// Ticks inside at which the mother shows herself, has a child, and leaves for the garden.
constexpr uint32_t kShowTicks[] = {250, 1000, 1750, 2500};
constexpr uint32_t kBirthTicks[] = {750, 1500, 2250, 3000};
constexpr uint32_t kGardenTicks = 3250;
// A baby cries again only after this many milliseconds.
constexpr uint32_t kBabyCryInterval = 5000;

template <size_t N> bool Among(uint32_t value, const uint32_t (&list)[N]) {
    for (uint32_t item : list) {
        if (item == value)
            return true;
    }
    return false;
}

} // namespace

// What sets the three welcome jobs apart.
struct OUnit::sWelcome {
    bool anyHouse;  // a house lets the newcomer out at once, however many houses stand
    pos2 door;      // where the greeting stands, from the Entrance
    eJobState next; // the job after the greeting
    bool walksAway; // greets in panic, then walks off to (-45, +20) from the Entrance
};

// --- Newcomers

void OUnit::Welcome(const sWelcome& how) {
    OBuilding* home = BuildingOf(jobTarget);
    if (!home || !home->proto)
        return;
    RunSubStates([&](bool entered) {
        switch (jobSubState) {
        case HOUSE_START: {
            // The first house's people come out at once; the others wait their idle delay.
            const bool house = !home->proto->hasTrees;
            if (house && (how.anyHouse || gProfile.Buildings.NumHouses <= 1)) {
                visible = true;
                jobSubState = HOUSE_OUT;
                break;
            }
            jobCounters[2]++;
            visible = false;
            if (jobCounters[2] >= idleDelay) {
                visible = true;
                jobSubState = HOUSE_OUT;
            }
            break;
        }
        case HOUSE_OUT: {
            if (Walk(entered, EntranceOf(*home, how.door.x, how.door.y), false))
                jobSubState = HOUSE_SHOW;
            break;
        }
        case HOUSE_SHOW:
            if (entered) {
                if (how.walksAway) {
                    SetAnimationState(ANIM_SPECIALS_FULLPANIC);
                } else {
                    direction = 4;
                    SetAnimationState(IsWoman() ? ANIM_SPECIALS_WAVE : ANIM_SPECIALS_DISTRESS);
                }
            } else if (StepAnimationFrame() && jobCounters[0]++ == 0) {
                if (how.walksAway) {
                    jobSubState = HOUSE_AWAY;
                } else {
                    SetAnimationState(ANIM_STAND_STOP);
                    SetJob(how.next, jobTarget);
                }
            }
            break;
        case HOUSE_AWAY:
            if (Walk(entered, EntranceOf(*home, -45, 20), false))
                SetJob(how.next, jobTarget);
            break;
        }
    });
}

void OUnit::GameRefresh_JOB_HOUSE_INSIDE_WELCOME() {
    Welcome({false, {-10, 10}, JOB_HOUSE_INSIDE, false});
}

void OUnit::GameRefresh_JOB_HOUSE_GARDEN_WELCOME() {
    Welcome({true, {-30, 0}, JOB_HOUSE_GARDEN, false});
}

void OUnit::GameRefresh_JOB_UNEMPLOYED_WELCOME() {
    Welcome({true, {-20, 0}, JOB_UNEMPLOYED, true});
}

// --- The woman at home

void OUnit::GameRefresh_JOB_HOUSE_INSIDE() {
    OBuilding* home = BuildingOf(jobTarget);
    if (!home)
        return;
    RunSubStates([&](bool entered) {
        switch (jobSubState) {
        case HOUSE_START:
            jobSubState = HOUSE_TO_DOOR;
            break;
        case HOUSE_TO_DOOR:
            if (Walk(entered, EntranceOf(*home), false))
                jobSubState = HOUSE_INSIDE;
            break;
        case HOUSE_INSIDE: {
            if (entered) {
                jobCounters[2]++;
                visible = false;
                break;
            }
            Eat();
            // Counter 0 is her time inside in ticks; each moment below holds for one tick.
            uint32_t& inside = jobCounters[0];
            inside++;
            if (Among(inside, kShowTicks)) {
                if (!gProfile.BabyBornEnabled) {
                    inside--; // time stands still until births are allowed
                } else {
                    if (inside == kShowTicks[0] && gRunningGame)
                        gRunningGame->CallEventFunction("OnBabyBorn");
                    visible = true;
                    jobSubState = HOUSE_OUT;
                }
            } else if (Among(inside, kBirthTicks)) {
                if (!gProfile.BabyBornEnabled) {
                    inside--;
                } else if (world) {
                    const pos3 at{home->position.x - 20, home->position.y + 15, 0};
                    if (OUnit* child = world->CreateKid(at)) {
                        child->home = jobTarget;
                        child->SetJob(JOB_KID, jobTarget);
                        child->neverGrowsUp = inside == kBirthTicks[3];
                    }
                }
            } else if (inside == kGardenTicks) {
                visible = true;
                jobSubState = HOUSE_OUT;
            }
            break;
        }
        case HOUSE_OUT:
            if (Walk(entered, EntranceOf(*home, -10, 10), false)) {
                if (jobCounters[0] >= kGardenTicks)
                    SetJob(JOB_HOUSE_GARDEN, jobTarget);
                else
                    jobSubState = HOUSE_SHOW;
            }
            break;
        case HOUSE_SHOW:
            if (entered) {
                if (IsWoman()) {
                    SetAnimationState(ANIM_SPECIALS_SHOWBABY);
                    // The clock's difference is taken across its wrap.
                    const uint32_t now = KMiscTools::getMilliseconds();
                    if (uint32_t(now - lastBabyCry) > kBabyCryInterval)
                        PlaySlot(SOUND_BABY);
                    lastBabyCry = now;
                } else {
                    SetAnimationState(ANIM_SPECIALS_FULLPANIC);
                }
            } else if (StepAnimationFrame()) {
                jobSubState = HOUSE_TO_DOOR;
            }
            break;
        }
    });
}

// --- The garden

void OUnit::GameRefresh_JOB_HOUSE_GARDEN() {
    if (PalaceCheck())
        return;
    OBuilding* garden = BuildingOf(jobTarget);
    if (!garden || !garden->proto)
        return;
    RunSubStates([&](bool entered) {
        switch (jobSubState) {
        case HOUSE_START:
            occupiedPosIdx = garden->GetFirstFreePosIdx(BPOS_GARDEN01);
            if (occupiedPosIdx != -1)
                jobPos[0] = garden->GetPos(unsigned(occupiedPosIdx));
            jobSubState = HOUSE_TO_WORK;
            break;
        case HOUSE_TO_WORK:
            if (Walk(entered, jobPos[0], true))
                jobSubState = HOUSE_WORK;
            break;
        case HOUSE_WORK:
            if (entered || StepAnimationFrame())
                GardenWork(*garden, entered);
            break;
        }
    });
}

void OUnit::GardenWork(OBuilding& garden, bool entered) {
    OBuilding* partner = BuildingOf(garden.partner);
    // A farm's garden grows as its partner's does.
    if (partner && garden.proto->hasTrees)
        partner->gardenFrame = garden.gardenFrame;
    if (KRandom::next() % 30 == 0 || satiety < 20) {
        ReleaseHeldPos(&garden);
        SetJob(JOB_GOTO_EAT, home);
        return;
    }
    const bool trouble =
        garden.pirated || garden.warnWater || (partner && (partner->pirated || partner->warnWater));
    if (trouble) {
        jobCounters[2] = 111;
        direction = 4;
        static const eAnimationState panic[] = {ANIM_SPECIALS_FULLPANIC, ANIM_SPECIALS_DISTRESS,
                                                ANIM_SPECIALS_FROWN};
        SetAnimationState(panic[KRandom::next() % 3]);
        return;
    }
    if (KRandom::next() % 5 == 0)
        TurnBy(KRandom::next() % 5);
    if (entered || KRandom::next() % 8 == 0 || jobCounters[2] == 111) {
        jobCounters[2] = 0;
        GardenAnimation(garden);
    }
}

void OUnit::GardenAnimation(const OBuilding& garden) {
    const unsigned trees = garden.treeFrame > 0 ? unsigned(garden.treeFrame) : 0;
    if (garden.proto->hasTrees && (trees == 2 || trees == 3)) {
        SetAnimationState(ANIM_SPECIALS_PICK_FRUIT);
        return;
    }
    static const eAnimationState sowing[] = {ANIM_SPECIALS_DIG, ANIM_SPECIALS_RAKE,
                                             ANIM_SPECIALS_BROADCAST};
    static const eAnimationState tending[] = {ANIM_SPECIALS_WEEDOUT, ANIM_SPECIALS_PICK_VEGETABLE,
                                              ANIM_SPECIALS_HOE, ANIM_SPECIALS_RAKE};
    static const eAnimationState growingWoman[] = {ANIM_SPECIALS_WEEDOUT,
                                                   ANIM_SPECIALS_PICK_VEGETABLE, ANIM_SPECIALS_HOE,
                                                   ANIM_SPECIALS_WATER_PLANTS};
    static const eAnimationState ripeWoman[] = {ANIM_SPECIALS_WEEDOUT, ANIM_SPECIALS_PICK_VEGETABLE,
                                                ANIM_SPECIALS_WATER_PLANTS};
    const unsigned frame = garden.gardenFrame > 0 ? unsigned(garden.gardenFrame) : 0;
    switch (frame) {
    case 0: {
        const eAnimationState chosen = sowing[KRandom::next() % 3];
        SetAnimationState(chosen);
        if (chosen == ANIM_SPECIALS_DIG)
            PlaySlot(SOUND_DIG);
        break;
    }
    case 1:
        SetAnimationState(tending[KRandom::next() % 4]);
        break;
    case 2: // the first three of tending for a man
        SetAnimationState(IsWoman() ? growingWoman[KRandom::next() % 4]
                                    : tending[KRandom::next() % 3]);
        break;
    case 3: // the first two of tending for a man
        SetAnimationState(IsWoman() ? ripeWoman[KRandom::next() % 3]
                                    : tending[KRandom::next() % 2]);
        break;
    default: // keeps the animation
        break;
    }
}
