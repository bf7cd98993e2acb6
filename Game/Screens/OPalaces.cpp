/*
 * Shows the progress screen for the mission just ended and moves the profile on. Create reads
 * Mission once and uses it for the buttons and palace pictures, and only then advances it, so the
 * screen shows the state before the advance. OnGismoCalling only forwards the two buttons.
 */
#include "OPalaces.h"

#include "OFHelper.h"
#include "OSound.h"

namespace {

constexpr const char* FOLDER = "gui/progscreen";
constexpr const char* FONT = "Harngton";
constexpr int FONT_SIZE = 26;

void MakeButton(OTrueTypeButton& button, OGismo* parent, const char* model, const char* label) {
    button.Create(parent, FOLDER, model, gProfile.Messages[label].c_str(), FONT, FONT_SIZE, nullptr,
                  false, GISMO_ALIGN_LEFT);
}

} // namespace

void OPalaces::Create(OGismo* parent) {
    gSound.StopStream(gSound.slots[SOUND_KINGDOM_MUSIC], true);
    gSound.Stop(gSound.slots[SOUND_AMBI_ISLAND], false);
    OGismo::Create(parent);
    base.Create(this, FOLDER, "progscreen_base", GISMO_ALIGN_LEFT, "png", false);

    const int ended = gProfile.Mission;
    MakeButton(menuButton, this, "progscreen_button_menu", "Menu");
    // After the last mission there is no Next, and Menu alone is centred near the bottom.
    if (ended != OProfile::LAST_MISSION) {
        MakeButton(nextButton, this, "progscreen_button_next", "Next");
    } else {
        menuButton.SetAlign(GISMO_ALIGN_CENTER);
        menuButton.SetPosition(400, 537);
    }
    // Compared unsigned, as the count of missions played.
    for (unsigned k = 1; k <= unsigned(PALACES); k++) {
        // With 3 missions played, palaces 1 to 3 are made into slots 0 to 2 and the rest stay
        // uncreated.
        if (unsigned(ended) >= k) {
            const std::string name = Format("progscreen_palace_%02u", k);
            palaces[k - 1].Create(this, FOLDER, name.c_str(), GISMO_ALIGN_LEFT, "png", false);
        }
    }
    title.Create(this, gProfile.Messages["The palaces I have built"].c_str(), kCol{0, 0, 0, 1},
                 FONT, FONT_SIZE, 400, 59, GISMO_ALIGN_CENTER);
    SetKeyFocus();

    // Compared before adding, so that no counter, however large, overflows.
    if (ended >= OProfile::LAST_MISSION) {
        // An ended mission 2 becomes 3; the last mission is kept as it is and the game is marked
        // finished.
        gProfile.Mission = OProfile::LAST_MISSION;
        gProfile.GameFinished = true;
    } else {
        gProfile.Mission = ended + 1;
    }
}

bool OPalaces::OnGismoCalling(OGismo* sender, int message, int) {
    if (message != MSG_BUTTON_CLICKED)
        return false;
    if (sender == &menuButton) {
        CallGismo(MSG_BACK_TO_MENU, 0); // the main window deletes this screen
        return true;
    }
    if (sender == &nextButton) {
        CallGismo(MSG_START_GAME, 0);
        return true;
    }
    return false;
}
