// The walkers behind the main menu. Made at x 0, -120, 830 and 930, they meet in pairs at
// x 160 and 640 and walk off the side of the screen again, for ever.

#include "OUnit.h"

#include "KRandom.h"

namespace {
enum eMenuSubState : uint32_t {
    MENU_START = 1,
    MENU_WALK_OFF = 2, // to job position 1, off the side of the screen
    MENU_WALK_IN = 3,  // to job position 0, the meeting point
    MENU_GREET = 4,
};
} // namespace

void OUnit::GameRefresh_JOB_MENU() {
    RunSubStates([this](bool entered) {
        switch (jobSubState) {
        case MENU_START: {
            const float y = position.y;
            if (position.x > 0) {
                jobPos[0] = {640, y};
                jobPos[1] = {1760 - position.x, y};
            } else {
                jobPos[0] = {160, y};
                jobPos[1] = {-160 - position.x, y};
            }
            target = {};
            wayPoint = {};
            direction = 2;
            jobSubState = MENU_WALK_IN;
            break;
        }
        case MENU_WALK_IN:
            if (Walk(entered, jobPos[0], false))
                jobSubState = MENU_GREET;
            break;
        case MENU_GREET:
            if (entered) {
                // A step towards the viewer, facing them.
                direction = 4;
                position.y += 1;
                SetAnimationState(animState);
                eAnimationState greeting = ANIM_SPECIALS_WAVE;
                if (IsWoman())
                    greeting = KRandom::next() % 2 ? ANIM_SPECIALS_WAVE : ANIM_SPECIALS_GROWUP;
                else if (IsMan())
                    greeting = ANIM_SPECIALS_GROWUP;
                SetAnimationState(greeting);
            } else if (StepAnimationFrame()) {
                position.y -= 1;
                jobSubState = MENU_WALK_OFF;
            }
            break;
        case MENU_WALK_OFF:
            if (Walk(entered, jobPos[1], false))
                jobSubState = MENU_WALK_IN;
            break;
        }
    });
}
