/*
 * Starts and ends the watching mode. Create turns the pointer and trail off and sets the flag. A
 * press or key raises MSG_SCREENSAVER_DISMISS, whose handler undoes each of those changes before
 * reporting the end.
 */
#include "OScreenSaver.h"

#include "IRunningGame.h"
#include "KEvent.h"
#include "OMainWindow.h"
#include "OParticleFrame.h"
#include "OProfile.h"

void OScreenSaver::Create(OGismo* parent) {
    OGismo::Create(parent);
    // Without a main window, the cursor and trail are left as they are, but the flag and the event
    // still follow.
    if (gMainWindow) {
        gParticleFrame.StopParticle(gMainWindow->MouseTrailParticle);
        gMainWindow->SetCursor(CURSOR_NONE);
    }
    gProfile.ScreenSaverActive = true;
    SetKeyFocus();
    if (gRunningGame)
        gRunningGame->CallEventFunction("OnScreenSaverActivated");
}

void OScreenSaver::OnMouseDown(pos2) {
    CallGismo(MSG_SCREENSAVER_DISMISS, 0); // may delete this screen saver
}

bool OScreenSaver::OnKeyDown(EKeyboardLayout key) {
    if (key != K_VK_OPTION && key != K_VK_R_OPTION)
        CallGismo(MSG_SCREENSAVER_DISMISS, 0); // may delete this screen saver
    // Returns true for every key, the option keys included.
    return true;
}

bool OScreenSaver::OnGismoCalling(OGismo*, int message, int) {
    if (message != MSG_SCREENSAVER_DISMISS)
        return false;
    if (gMainWindow) {
        gParticleFrame.RestartParticle(gMainWindow->MouseTrailParticle);
        gMainWindow->SetCursor(CURSOR_NORMAL);
    }
    gProfile.ScreenSaverActive = false;
    if (gRunningGame)
        gRunningGame->CallEventFunction("OnScreenSaverDeactivated");
    CallGismo(MSG_SCREENSAVER_ENDED, 0); // the view deletes this screen saver
    return true;
}
