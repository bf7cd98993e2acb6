#include "OHelpScreen.h"

#include "IRunningGame.h"
#include "OProfile.h"

namespace {

// The help picture's name before the locale, by eMiniGameType; null: no picture.
const char* HelpPictureStem(eMiniGameType type) {
    switch (type) {
    case MINIGAME_SAWMILL:
        return "help_sawmill_";
    case MINIGAME_GOLDMINE:
        return "help_goldmine_";
    case MINIGAME_FARM:
        return "help_farm_";
    case MINIGAME_WATERMILL:
        return "help_watermill_";
    case MINIGAME_TAVERN:
        return "help_tavern_";
    case MINIGAME_STONEMINE:
        return "help_stonemine_";
    case MINIGAME_WINDMILL:
        return "help_windmill_";
    default:
        return nullptr;
    }
}

} // namespace

void OHelpScreen::Create(OGismo* parent, eMiniGameType type) {
    OGismo::Create(parent);
    fadeInRequest = true;
    exitButton.Create(this, "gui/buildmenu", "bm_exitbutton", "no_particle", false,
                      GISMO_ALIGN_LEFT);
    if (const char* stem = HelpPictureStem(type)) {
        std::string name = stem + gProfile.Locale;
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
