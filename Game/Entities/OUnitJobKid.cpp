// Children playing until they grow up, and the unemployed wandering and resting until work or
// hunger calls. Both gather now and then at one of six meeting points of the island.

#include "OUnit.h"

#include "IWorld.h"
#include "KRandom.h"
#include "OBuilding.h"
#include "OProfile.h"
#include "OSound.h"
#include "OUnitProto.h"

namespace {

// The child's substates; KID_HOME to KID_OUT use the same numbers, 13 to 16, that the eating and
// house jobs give their walks home, to the door, inside and out.
enum eKidSubState : uint32_t {
    KID_START = 1,
    KID_WANDER = 2,
    KID_GATHER = 3, // to a meeting point
    KID_PLAY = 4,
    KID_HOME = 13, // grown up: home
    KID_TO_DOOR = 14,
    KID_INSIDE = 15,
    KID_OUT = 16,
};

// IDLE_SIT and IDLE_LIE, like IDLE_SIT_UP and IDLE_LIE_UP, share one case below, which tells them
// apart by comparing jobSubState.
enum eUnemployedSubState : uint32_t {
    IDLE_START = 1,
    IDLE_WANDER = 2,
    IDLE_GATHER = 3,
    IDLE_STAND = 4,
    IDLE_SIT = 5,
    IDLE_SIT_UP = 6,
    IDLE_LIE = 7,
    IDLE_LIE_UP = 8,
};

// Every point's y, at most 466, lies north of kSouthernEdge, so somebody who has reached one is
// not sent to gather again straight away.
const pos2 kGatheringPoints[6] = {{178, 446}, {204, 308}, {346, 465},
                                  {502, 466}, {590, 360}, {643, 372}};

// A child inside its house grows up after five seconds.
constexpr uint32_t kGrowUpTicks = 250;
// Below the island's southern shore people go back to a meeting point.
constexpr float kSouthernEdge = 500;

// The callers draw a point only when they enter their gather state and pass an empty pos2
// afterwards, so each gathering has one point, not a new one every tick.
pos2 GatheringPoint() {
    return kGatheringPoints[KRandom::next() % 6];
}

} // namespace

// --- Children

void OUnit::GameRefresh_JOB_KID() {
    if (PalaceCheck())
        return;
    OBuilding* house = BuildingOf(jobTarget);
    // Without the house the child does nothing this tick and keeps its substate.
    if (!house)
        return;
    RunSubStates([&](bool entered) {
        switch (jobSubState) {
        case KID_START:
            jobSubState = KID_OUT;
            break;
        case KID_OUT:
            // A child starts out of the door, at (-10, +10) from the Entrance, which is also where
            // its mother stood to show it.
            if (Walk(entered, EntranceOf(*house, -10, 10), false))
                jobSubState = KID_WANDER;
            break;
        case KID_WANDER: {
            // On entering, a frame and a step are taken without counting age or deciding anything.
            if (entered) {
                StepAnimationFrame();
                MoveWithoutTarget();
                break;
            }
            jobCounters[0]++; // the age in ticks, counted only here
            // Growing up and playing are decided only when an animation ends; otherwise the child
            // keeps walking.
            if (!StepAnimationFrame()) {
                MoveWithoutTarget();
                break;
            }
            const OProfile::sBuildings& built = gProfile.Buildings;
            // The grow-up time is in seconds and the age in ticks at 50 a second. With
            // KidGrowUpTime 60 and 21 adults or fewer, that is 3000 ticks; with 22 adults and 5
            // houses and 3 farms it is 60 × 8 = 480 s, or 24000 ticks.
            float growUp = gProfile.KidGrowUpTime;
            if (gProfile.People.Adults > 21)
                growUp *= float(built.NumHouses + built.NumFarms);
            if (float(jobCounters[0]) / 50.0f >= growUp) {
                if (gProfile.KidGrowUpEnabled) {
                    jobSubState = KID_HOME;
                    break;
                }
                // The decrement takes back only this tick's count, made on a tick that reached the
                // check.
                jobCounters[0]--; // waits at the threshold
            }
            // Only on walkable ground, and one animation end in ten, does the child stop to play.
            if (StandsWalkable() && KRandom::next() % 10 == 0)
                jobSubState = KID_PLAY;
            else
                MoveWithoutTarget();
            break;
        }
        case KID_PLAY:
            // A game is chosen on entering and again at each animation end.
            if (entered || StepAnimationFrame())
                KidPlay(entered);
            break;
        case KID_GATHER:
            if (Walk(entered, entered ? GatheringPoint() : pos2{}, true))
                jobSubState = KID_WANDER;
            break;
        case KID_HOME:
            // Grown up, the child walks first to (-45, +20) from the Entrance and then to the
            // door, as the hungry do.
            if (Walk(entered, EntranceOf(*house, -45, 20), true))
                jobSubState = KID_TO_DOOR;
            break;
        case KID_TO_DOOR:
            if (Walk(entered, EntranceOf(*house), false))
                jobSubState = KID_INSIDE;
            break;
        case KID_INSIDE:
            if (entered) {
                visible = false;
                break;
            }
            // jobCounters[1] counts the ticks inside: 250, or five seconds, pass before the child
            // comes out.
            if (++jobCounters[1] < kGrowUpTicks)
                break;
            // The fourth child of a house has neverGrowsUp set at its birth. Both counters restart
            // at 0, so the child plays a whole childhood again before it comes back.
            if (neverGrowsUp || gProfile.ScreenSaverActive) {
                jobCounters[0] = jobCounters[1] = 0;
                visible = true;
                jobSubState = KID_OUT;
                break;
            }
            // Only a "girl.ent" prototype becomes a woman; any other child, and one without a
            // prototype, becomes a man.
            const bool girl = proto && proto->name == "girl.ent";
            // The spot where the house's children are born, 20 left of and 15 below the house
            // position.
            const pos3 at{house->position.x - 20, house->position.y + 15, 0};
            OUnit* adult = world ? world->CreateUnit(girl ? "woman.ent" : "man.ent", at) : nullptr;
            if (!adult) {
                // Without the adults' prototypes the child stays a child and plays again.
                jobCounters[0] = jobCounters[1] = 0;
                visible = true;
                jobSubState = KID_OUT;
                break;
            }
            adult->home = jobTarget;
            // The adult shares the child's home and goes through the unemployed welcome: out of
            // the door, panic, then off to work or to wander.
            adult->SetJob(JOB_UNEMPLOYED_WELCOME, jobTarget);
            // Males and Females counted the child at its birth.
            gProfile.People.Adults++;
            // On mission 1, while there are no more than 29 adults, the newcomer starts with
            // satiety 20 to 34 (20 plus 0 to 14), at or just above the 20 below which people go to
            // eat.
            if (gProfile.Mission == 1 && gProfile.People.Adults <= 29)
                adult->satiety = float(20 + KRandom::next() % 15);
            // Delete comes after every use of house and jobTarget in this step.
            Delete();
            break;
        }
    });
}

void OUnit::KidPlay(bool entered) {
    // Every game refills satiety to 100.
    satiety = 100;
    // South of y 500 on walkable ground the child walks back to a meeting point before it plays
    // on.
    if (position.y > kSouthernEdge && StandsWalkable()) {
        jobSubState = KID_GATHER;
        return;
    }
    // At an animation end: one in five plays a new game; otherwise one in three goes back to
    // wandering with a new gait (4/15 in all), and in the remaining 8/15 nothing changes.
    if (!entered && KRandom::next() % 5 != 0) {
        if (KRandom::next() % 3 == 0) {
            static const eAnimationState gaits[] = {ANIM_STAND_MOVE, ANIM_STAND_MOVE_HOP,
                                                    ANIM_STAND_MOVE_CHASE};
            moveAnimState = gaits[KRandom::next() % 3];
            jobSubState = KID_WANDER;
        }
        return;
    }
    // A turn of 0 to 4 steps before each game.
    TurnBy(KRandom::next() % 5);
    static const eAnimationState games[] = {
        ANIM_SPECIALS_HAPPY01,     ANIM_SPECIALS_HAPPY02,    ANIM_SPECIALS_SWEEP_SELF,
        ANIM_SPECIALS_WAVE,        ANIM_SPECIALS_YOYO,       ANIM_SPECIALS_STRETCH,
        ANIM_SPECIALS_JUMP,        ANIM_SPECIALS_SHAKE_HEAD, ANIM_SPECIALS_FLIPOVER,
        ANIM_SPECIALS_FLIP_BOTTOM, ANIM_SPECIALS_FALL_BACK,
    };
    const eAnimationState game = games[KRandom::next() % 11];
    SetAnimationState(game);
    // Laughs and ouches are drawn as offsets 0 to 5 from the first slot of each.
    if (game == ANIM_SPECIALS_HAPPY01)
        PlaySlot(SOUND_KID_LAUGH_01 + int(KRandom::next() % 6));
    else if (game == ANIM_SPECIALS_FALL_BACK)
        PlaySlot(SOUND_OUCH_01 + int(KRandom::next() % 6));
}

// --- The unemployed

void OUnit::GameRefresh_JOB_UNEMPLOYED() {
    if (PalaceCheck())
        return;
    RunSubStates([&](bool entered) {
        // At an animation end: off to eat, or to the work on offer; true when either.
        auto called = [&] {
            // Hunger wins over work on offer: with satiety under 20 the person goes to eat even
            // when nextJob is set.
            if (satiety < 20)
                SetJob(JOB_GOTO_EAT, home);
            else if (nextJob != JOB_NONE)
                SetJob(nextJob, nextJobTarget);
            else
                return false;
            return true;
        };
        switch (jobSubState) {
        case IDLE_START:
            // Target and waypoint are cleared so the wandering starts with no walk left over from
            // the last job.
            direction = 4;
            target = {};
            wayPoint = {};
            jobSubState = IDLE_WANDER;
            break;
        case IDLE_WANDER:
            if (entered || !StepAnimationFrame()) {
                if (entered)
                    StepAnimationFrame();
                MoveWithoutTarget();
            } else if (called()) {
                break;
            } else if (StandsWalkable() && KRandom::next() % 10 == 0) {
                jobSubState = IDLE_STAND;
            } else {
                MoveWithoutTarget();
            }
            break;
        case IDLE_STAND:
            if (entered) {
                SetAnimationState(ANIM_STAND_STOP);
            } else if (StepAnimationFrame()) {
                // The edge is checked before hunger and work, so somebody south of y 500 walks to
                // a meeting point first and is called at the next standing animation end.
                if (position.y > kSouthernEdge && StandsWalkable())
                    jobSubState = IDLE_GATHER;
                else if (!called())
                    UnemployedStanding();
            }
            break;
        case IDLE_SIT:
        // Sitting and lying run the same way: the getting-down animation, then meditating or
        // sleeping, with a one-in-ten chance at each animation end of getting up.
        case IDLE_LIE: {
            const bool sitting = jobSubState == IDLE_SIT;
            if (entered)
                SetAnimationState(sitting ? ANIM_STAND_TO_SIT : ANIM_STAND_TO_LIE);
            else if (!StepAnimationFrame())
                break;
            else if (KRandom::next() % 10 == 0)
                jobSubState = sitting ? IDLE_SIT_UP : IDLE_LIE_UP;
            else
                SetAnimationState(sitting ? ANIM_SIT_MEDITATE : ANIM_LIE_SLEEP);
            break;
        }
        case IDLE_SIT_UP:
        case IDLE_LIE_UP:
            if (entered)
                SetAnimationState(jobSubState == IDLE_SIT_UP ? ANIM_SIT_TO_STAND
                                                             : ANIM_LIE_TO_STAND);
            else if (StepAnimationFrame())
                jobSubState = IDLE_WANDER;
            break;
        case IDLE_GATHER:
            if (Walk(entered, entered ? GatheringPoint() : pos2{}, true))
                jobSubState = IDLE_WANDER;
            break;
        }
    });
}

void OUnit::UnemployedStanding() {
    // A woman can sit but never lie; a man can do either.
    if (IsWoman()) {
        if (KRandom::next() % 5 == 0) {
            static const eAnimationState actions[] = {
                ANIM_SPECIALS_HAPPY01,    ANIM_SPECIALS_HAPPY02, ANIM_SPECIALS_WAVE,
                ANIM_SPECIALS_YOYO,       ANIM_SPECIALS_DRINK,   ANIM_SPECIALS_STRETCH,
                ANIM_SPECIALS_SWEEP_SELF,
            };
            // Eight outcomes for seven actions: 7 sends her to sit, so she sits one time in eight
            // of the one in five she acts.
            const unsigned action = KRandom::next() % 8;
            if (action == 7)
                jobSubState = IDLE_SIT;
            else
                SetAnimationState(actions[action]);
        } else if (KRandom::next() % 3 == 0) {
            jobSubState = IDLE_WANDER;
        }
        return;
    }
    // When neither branch changes anything the person stays in IDLE_STAND with the animation it
    // has.
    if (KRandom::next() % 5 == 0) {
        switch (KRandom::next() % 3) {
        case 0:
            SetAnimationState(ANIM_SPECIALS_HAPPY02);
            break;
        case 1:
            jobSubState = IDLE_SIT;
            break;
        default:
            jobSubState = IDLE_LIE;
            break;
        }
    } else if (KRandom::next() % 3 == 0) {
        jobSubState = IDLE_WANDER;
    }
}
