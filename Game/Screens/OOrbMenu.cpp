/*
 * Builds the chest screen and turns one click into the item taken. Create makes a button only for
 * each owned entry of the profile's merchant items. A click goes to Choose, which clears the entry
 * and records the item's code in resultCode before the fade-out starts. When the chest's own
 * fade-out ends, that code picks the pointer and is sent up with MSG_CHEST_CLOSED; the exit sends
 * 0 instead. A nonzero resultCode marks the choice as made and blocks every later click.
 */
#include "OOrbMenu.h"

#include "IRunningGame.h"
#include "OFHelper.h"
#include "OMainWindow.h"
#include "OProfile.h"

namespace {

// Top-left corners of the item buttons.
constexpr pos2 POTION_PLACES[OOrbMenu::POTIONS] = {{246, 274}, {326, 274}, {404, 274},
                                                   {444, 152}, {483, 274}, {284, 152}};
constexpr pos2 ORB_PLACES[OOrbMenu::ORBS] = {
    {246, 335}, {328, 335}, {404, 335}, {483, 335}, {364, 130}};

constexpr int FIRST_ORB_CODE = 11;
// Owned-item entries 0 to 5 are the potions and 6 to 10 the orbs, so orb j sits at entry 6 + j
// while its code is 11 + j.
constexpr int FIRST_ORB_ENTRY = 6;

void RaiseEvent(const char* name) {
    if (gRunningGame)
        gRunningGame->CallEventFunction(name);
}

void MakeItemButton(OButton& button, OGismo* parent, const std::string& model, pos2 place) {
    button.Create(parent, "gui/merchant", model.c_str(), nullptr, false, GISMO_ALIGN_LEFT);
    button.SetPosition(place);
}

} // namespace

void OOrbMenu::Create(OGismo* parent) {
    OGismo::Create(parent);
    fadeInRequest = true;
    exitButton.Create(this, "gui/buildmenu", "bm_exitbutton", "no_particle", false,
                      GISMO_ALIGN_LEFT);
    box.Create(this, "gui/merchant", "orbmenu_box", GISMO_ALIGN_LEFT, "png", false);
    // Drawn over the exit button's corner of the screen, but clicks go through to the buttons.
    box.mouseEnabled = false;
    const bool* owned = gProfile.MerchantItem.Items;
    for (int i = 0; i < POTIONS; i++) {
        if (owned[i])
            MakeItemButton(potionButtons[i], this, Format("merchitem_potion_%02d", i + 1),
                           POTION_PLACES[i]);
    }
    for (int j = 0; j < ORBS; j++) {
        if (owned[FIRST_ORB_ENTRY + j])
            MakeItemButton(orbButtons[j], this, Format("merchitem_orb_%02d", j + 1), ORB_PLACES[j]);
    }
    SetKeyFocus();
    RaiseEvent("OnChestOpened");
}

bool OOrbMenu::OnGismoCalling(OGismo* sender, int message, int) {
    if (message == MSG_FADE_OUT_DONE && sender == this) {
        const int code = resultCode;
        if (code == EXIT) {
            CallGismo(MSG_CHEST_CLOSED, 0); // the view deletes the chest
            return true;
        }
        // Codes 1 to 6 are potions and 11 to 15 orbs; anything else is left unhandled.
        const bool potion = code >= 1 && code <= POTIONS;
        const bool orb = code >= FIRST_ORB_CODE && code < FIRST_ORB_CODE + ORBS;
        if (!potion && !orb)
            return false;
        if (gMainWindow)
            gMainWindow->SetCursor(eCursorSprite(potion ? code + 2 : code - 2));
        CallGismo(MSG_CHEST_CLOSED, code);
        return true;
    }
    if (message != MSG_BUTTON_CLICKED)
        return false;

    const bool chosen = resultCode != 0;
    if (sender == &exitButton) {
        if (!chosen) {
            RaiseEvent("OnChestClosedExit");
            fadeOutRequest = true;
            resultCode = EXIT;
        }
        return true;
    }
    for (int i = 0; i < POTIONS; i++) {
        if (sender == &potionButtons[i]) {
            if (!chosen)
                Choose(i + 1, i);
            return true;
        }
    }
    for (int j = 0; j < ORBS; j++) {
        if (sender != &orbButtons[j])
            continue;
        if (chosen)
            return true;
        // With MAX_ACTIVE_ORBS at 2, the limit message comes once three or more orbs are in
        // effect; the chest does not fade and no entry is taken.
        if (gProfile.MerchantItem.ActiveOrbCount > MAX_ACTIVE_ORBS) {
            CallGismo(MSG_ORB_LIMIT, 0);
            return true;
        }
        Choose(FIRST_ORB_CODE + j, FIRST_ORB_ENTRY + j);
        return true;
    }
    return false;
}

void OOrbMenu::Choose(int code, int entry) {
    RaiseEvent("OnChestClosed");
    fadeOutRequest = true;
    resultCode = code;
    // Cleared at the click, so the item has left the profile before the fade-out ends and
    // MSG_CHEST_CLOSED is sent.
    gProfile.MerchantItem.Items[entry] = false;
}
