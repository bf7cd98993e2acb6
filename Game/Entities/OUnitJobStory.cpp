// The story characters: riding the airship's basket, wandering and posing on the island, the
// wizard's spell at the palace that ends the outro, and the happy end everybody cheers in once
// the palace's firework has started.

#include "OUnit.h"

#include "IRunningGame.h"
#include "IWorld.h"
#include "KRandom.h"
#include "OBuilding.h"
#include "OMainWindow.h"
#include "OParticleFrame.h"
#include "OPostEffect.h"
#include "OProfile.h"
#include "OSound.h"
#include "OUnitProto.h"
#include "eCursorSprite.h"

#include <vector>

namespace {

// All story jobs share these numbers; the basket and the happy end use only STORY_START and
// STORY_POSE.
enum eStorySubState : uint32_t {
    STORY_START = 1,
    STORY_WANDER = 2,
    STORY_POSE = 4,
    STORY_SIT = 5, // Zoverove meditates
    STORY_STAND_UP = 6,
    STORY_CAST = 9,
    STORY_TO_PALACE = 13,
};

// Where the wizard stands to cast the spell on the palace.
constexpr pos2 kSpellPoint{328, 427};
// The island's characters are named by the job target (2, -1): no building.
constexpr sEntityIdentifier kNoBuilding{ENTITY_BUILDING, -1};

// These two serve as sPoser::returns: a chance of one in two and one in three.
bool Even() {
    return KRandom::next() % 2 == 0;
}
bool OneInThree() {
    return KRandom::next() % 3 == 0;
}

} // namespace

// How a character poses: what it does about hunger, its chance of going back to wandering
// after an animation without a new pose, and its poses. A pose of ANIM_SIT_MEDITATE makes
// the character sit down (Zoverove).
struct OUnit::sPoser {
    bool drinks;        // below 20 it drinks and is full again; else always full
    // It is asked only at an animation end when the one-in-five draw of a new pose fails, so Even
    // leaves posing with chance 4/5 × 1/2 = 2/5 per animation end and OneInThree with 4/15.
    bool (*returns)();  // back to wandering
    bool standsInstead; // the outro's wizard stands still instead of wandering
    // Must hold at least one pose, as its size is the modulus of the draw.
    std::vector<eAnimationState> poses;
};

namespace {

// Shared by the intro's wizard and the outro's wizard after his spell.
const std::vector<eAnimationState> kWizardPoses = {ANIM_SPECIALS_WAVE, ANIM_SPECIALS_CAST,
                                                   ANIM_SPECIALS_READBOOK};

} // namespace

// --- Wandering and posing

void OUnit::StoryWander(bool entered) {
    if (entered) {
        StepAnimationFrame();
        MoveWithoutTarget();
    } else if (StepAnimationFrame() && StandsWalkable() && KRandom::next() % 5 == 0) {
        jobSubState = STORY_POSE;
    } else {
        MoveWithoutTarget();
    }
}

void OUnit::StoryPose(bool entered, const sPoser& poser) {
    // Nothing is decided in the middle of an animation.
    if (!entered && !StepAnimationFrame())
        return;
    // A hungry drinker spends this animation drinking and is full again; it poses at the next
    // animation end.
    if (poser.drinks && satiety < 20) {
        SetAnimationState(ANIM_SPECIALS_DRINK);
        satiety = 100;
        return;
    }
    if (!poser.drinks)
        satiety = 100;
    // On entering a pose is always chosen; later one time in five.
    if (entered || KRandom::next() % 5 == 0) {
        TurnBy(KRandom::next() % 5);
        const eAnimationState pose = poser.poses[KRandom::next() % poser.poses.size()];
        // ANIM_SIT_MEDITATE is not played directly: STORY_SIT plays the sitting-down animation
        // first.
        if (pose == ANIM_SIT_MEDITATE)
            jobSubState = STORY_SIT;
        else
            SetAnimationState(pose);
    } else if (poser.returns()) {
        // The standing wizard stays in STORY_POSE, so at later animation ends he can draw a pose
        // again.
        if (poser.standsInstead)
            SetAnimationState(ANIM_STAND_STOP);
        else
            jobSubState = STORY_WANDER;
    }
}

void OUnit::StoryCharacter(const sPoser& poser, bool palaceCheck) {
    // Only the intro's wizard passes false and so skips PalaceCheck.
    if (palaceCheck && PalaceCheck())
        return;
    RunSubStates([&](bool entered) {
        switch (jobSubState) {
        case STORY_START:
            target = {};
            wayPoint = {};
            // Target and waypoint are cleared and the character faces direction 1 before its first
            // wander.
            direction = 1;
            jobSubState = STORY_WANDER;
            break;
        case STORY_WANDER:
            StoryWander(entered);
            break;
        case STORY_POSE:
            StoryPose(entered, poser);
            break;
        case STORY_SIT:
            if (entered)
                SetAnimationState(ANIM_STAND_TO_SIT);
            else if (!StepAnimationFrame())
                break;
            else if (KRandom::next() % 5 == 0)
                jobSubState = STORY_STAND_UP;
            else
                SetAnimationState(ANIM_SIT_MEDITATE);
            break;
        case STORY_STAND_UP:
            if (entered)
                SetAnimationState(ANIM_SIT_TO_STAND);
            else if (StepAnimationFrame())
                jobSubState = STORY_WANDER;
            break;
        }
    });
}

void OUnit::GameRefresh_JOB_VAVIDADO() {
    // In the intro the wizard never cheers: the palace is not his yet.
    static const sPoser wizard{false, OneInThree, false, kWizardPoses};
    StoryCharacter(wizard, false);
}

void OUnit::GameRefresh_JOB_ZOVEROVE() {
    // Zoverove is the only drinker; one pose in seven, the meditation, sits him down.
    static const sPoser zoverove{true,
                                 OneInThree,
                                 false,
                                 {ANIM_SPECIALS_PANIC, ANIM_SPECIALS_READSCROLL,
                                  ANIM_SPECIALS_STRETCH, ANIM_SPECIALS_USEPLUMMET,
                                  ANIM_SPECIALS_WAVE, ANIM_SPECIALS_WORK01, ANIM_SIT_MEDITATE}};
    StoryCharacter(zoverove, true);
}

void OUnit::GameRefresh_JOB_ZAVORUD() {
    static const sPoser zavorud{
        false,
        Even,
        false,
        {ANIM_SPECIALS_HAPPY01, ANIM_SPECIALS_HAPPY02, ANIM_SPECIALS_WAVE, ANIM_STAND_STOP}};
    StoryCharacter(zavorud, true);
}

void OUnit::GameRefresh_JOB_VUZEDE() {
    static const sPoser vuzede{false,
                               OneInThree,
                               false,
                               {ANIM_SPECIALS_HAPPY01, ANIM_SPECIALS_HAPPY02,
                                ANIM_SPECIALS_45SHOWDOWN, ANIM_SPECIALS_45SHOWDOWN_MIRROR,
                                ANIM_SPECIALS_45SHOWUP, ANIM_SPECIALS_45SHOWUP_MIRROR,
                                ANIM_SPECIALS_LOOKAROUND, ANIM_SPECIALS_DOZE01}};
    StoryCharacter(vuzede, true);
}

void OUnit::GameRefresh_JOB_QUEEN() {
    static const sPoser queen{false, Even, false, {ANIM_SPECIALS_WAVE, ANIM_STAND_STOP}};
    StoryCharacter(queen, true);
}

// --- The airship's basket

void OUnit::GameRefresh_JOB_SHIP_BASKET() {
    OEntity* entity = world ? world->GetEntity(jobTarget) : nullptr;
    // A rider needs its job target to be a post effect, the airship; otherwise it does nothing
    // this tick.
    if (!entity || entity->kind != ENTITY_POST_EFFECT)
        return;
    const OPostEffect& airship = *static_cast<OPostEffect*>(entity);
    // The rider is set to the basket plus its own offset every tick, so it moves with the airship.
    position.x = airship.basketPosition.x + basketOffset.x;
    position.y = airship.basketPosition.y + basketOffset.y;
    visible = true;
    // Without a prototype the unit counts as UNIT_OTHER and falls to the default case on landing.
    const int type = proto ? proto->UnitType : UNIT_OTHER;
    if (!airship.arrived) {
        RunSubStates([&](bool entered) {
            switch (jobSubState) {
            case STORY_START:
                target = {};
                wayPoint = {};
                jobSubState = STORY_POSE;
                break;
            case STORY_POSE:
                if (entered || StepAnimationFrame()) {
                    direction = 4;
                    // In flight everybody faces direction 4; Vuzede cheers and the others wave,
                    // once more at each animation end.
                    SetAnimationState(type == UNIT_VUZEDE ? ANIM_SPECIALS_HAPPY01
                                                          : ANIM_SPECIALS_WAVE);
                }
                break;
            }
        });
        return;
    }
    // The basket is down: the characters step onto the island.
    basketOffset = {};
    switch (type) {
    case UNIT_ZOVEROVE:
        SetJob(JOB_ZOVEROVE, kNoBuilding);
        break;
    case UNIT_VUZEDE:
        SetJob(JOB_VUZEDE, kNoBuilding);
        break;
    case UNIT_ZAVORUD:
        SetJob(JOB_ZAVORUD, kNoBuilding);
        break;
    case UNIT_QUEEN:
        SetJob(JOB_QUEEN, kNoBuilding);
        break;
    case UNIT_VAVIDADO:
        // IntroOutroState 1 is the intro; in any other state the wizard goes to cast the outro's
        // spell.
        if (gProfile.IntroOutroState == 1) {
            SetJob(JOB_VAVIDADO, kNoBuilding);
        } else {
            // world is not null here, as the airship entity came from it.
            const sEntityIdentifier palace = world->GetPalace();
            SetJob(JOB_VAVIDADO_OUTRO, palace.id == -1 ? kNoBuilding : palace);
        }
        break;
    default: // anyone else rides on, standing on the basket point itself
        break;
    }
    StepAnimationFrame();
}

// --- The outro's spell

void OUnit::GameRefresh_JOB_VAVIDADO_OUTRO() {
    static const sPoser wizard{false, OneInThree, true, kWizardPoses};
    RunSubStates([&](bool entered) {
        switch (jobSubState) {
        case STORY_START:
            target = {};
            wayPoint = {};
            direction = 1;
            jobSubState = STORY_TO_PALACE;
            break;
        case STORY_TO_PALACE:
            if (entered)
                moveAnimState = ANIM_STAND_MOVE;
            // On arriving at kSpellPoint the spell starts.
            if (Walk(entered, kSpellPoint, true))
                jobSubState = STORY_CAST;
            break;
        case STORY_CAST:
            if (entered) {
                // Without a palace there is no firework, but the spell still ends the outro.
                if (OBuilding* palace = BuildingOf(jobTarget))
                    palace->PlayPalaceCompletedParticle();
                direction = 4;
                SetAnimationState(ANIM_SPECIALS_CAST);
                // Six animation ends make the spell: CastOnce counts 5 (a wizard sound), 4, 3
                // (another sound), 2, 1 and 0, which ends the outro.
                jobCounters[1] = 6;
            } else if (StepAnimationFrame() && jobCounters[1] > 0) {
                CastOnce();
            }
            break;
        case STORY_POSE:
            StoryPose(entered, wizard);
            break;
        }
    });
}

void OUnit::CastOnce() {
    // The caller checks the counter is above 0, so the pre-decrement stops at 0.
    switch (--jobCounters[1]) {
    case 5:
        // Half the time the slot two after SOUND_WIZARD_01, otherwise SOUND_WIZARD_01 itself.
        PlaySlot(KRandom::next() % 2 == 1 ? SOUND_WIZARD_01 + 2 : SOUND_WIZARD_01);
        break;
    case 3:
        PlaySlot(SOUND_WIZARD_01 + 1);
        break;
    case 0:
        if (gRunningGame)
            gRunningGame->CallEventFunction("OnOutroEnded");
        // After OnOutroEnded runs, the intro/outro state goes back to 0, the cursor to normal and
        // the mouse trail particle restarts.
        gProfile.IntroOutroState = 0;
        if (gMainWindow) {
            gMainWindow->SetCursor(CURSOR_NORMAL);
            gParticleFrame.RestartParticle(gMainWindow->MouseTrailParticle);
        }
        // The wizard then poses, standing still instead of wandering.
        jobSubState = STORY_POSE;
        break;
    default:
        break;
    }
}

// --- The happy end

void OUnit::GameRefresh_JOB_HAPPY_END() {
    const int type = proto ? proto->UnitType : UNIT_OTHER;
    RunSubStates([&](bool entered) {
        switch (jobSubState) {
        case STORY_START:
            // Directions 3 to 5.
            direction = 3 + KRandom::next() % 3; // down-right, down or down-left
            target = {};
            wayPoint = {};
            jobSubState = STORY_POSE;
            break;
        case STORY_POSE:
            if (entered) {
                SetAnimationState(ANIM_SPECIALS_HAPPY02);
                break;
            }
            // At half of the animation ends the cheer and direction are drawn again; at the other
            // half the last cheer plays again.
            if (!StepAnimationFrame() || !Even())
                break;
            direction = 3 + KRandom::next() % 3;
            static const eAnimationState cheers[] = {ANIM_SPECIALS_HAPPY01, ANIM_SPECIALS_HAPPY02,
                                                     ANIM_SPECIALS_WAVE};
            // Vuzede draws from the first two cheers only; women, children and Zavorud draw from
            // all three; Zoverove and the queen always wave; everybody else repeats
            // ANIM_SPECIALS_HAPPY02.
            switch (type) {
            case UNIT_ZOVEROVE:
            case UNIT_QUEEN:
                SetAnimationState(ANIM_SPECIALS_WAVE);
                break;
            case UNIT_VUZEDE:
                SetAnimationState(cheers[KRandom::next() % 2]);
                break;
            case UNIT_WOMAN:
            case UNIT_CHILD:
            case UNIT_ZAVORUD:
                SetAnimationState(cheers[KRandom::next() % 3]);
                break;
            default:
                SetAnimationState(ANIM_SPECIALS_HAPPY02);
                break;
            }
            break;
        }
    });
}
