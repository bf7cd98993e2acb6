#include "OHelpScreen.h"

#include "IRunningGame.h"
#include "MiniGameInfo.h"
#include "OFHelper.h"
#include "OProfile.h"

void OHelpScreen::Create(OGismo* parent, eMiniGameType type) {
    OGismo::Create(parent);
    fadeInRequest = true;
    exitButton.Create(this, "gui/buildmenu", "bm_exitbutton", "no_particle", false,
                      GISMO_ALIGN_LEFT);
    if (type > MINIGAME_NONE && type < MINIGAME_TYPE_COUNT) {
        std::string name = Format(MiniGameInfo(type).helpName, gProfile.Locale.c_str());
        helpPicture.Create(this, "help_screens", name.c_str(), GISMO_ALIGN_LEFT, "jpg", false);
    }
    // Drawn after the button and over it, but clicks go through to the button.
    helpPicture.mouseEnabled = false;
    SetKeyFocus();
}

bool OHelpScreen::OnGismoCalling(OGismo* sender, int message, int) {
    if (message == MSG_BUTTON_CLICKED && sender == &exitButton) {
        // A further click while closing changes nothing.
        if (resultCode != CLOSING) {
            fadeOutRequest = true;
            resultCode = CLOSING;
        }
        return true;
    }
    if (message == MSG_FADE_OUT_DONE && sender == this && resultCode == CLOSING) {
        if (gRunningGame)
            gRunningGame->CallEventFunction("OnChestClosed");
        CallGismo(MSG_HELP_CLOSED, 0); // the receiver deletes this help screen
        return true;
    }
    return false;
}
