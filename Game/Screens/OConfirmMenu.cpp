/*
 * The shared layout and click handling of the three confirmations; each subclass supplies only the
 * question and button keys, Confirm and Back.
 */
#include "OConfirmMenu.h"

#include "MenuStyle.h"
#include "OProfile.h"

void OConfirmMenu::Create(OGismo* parent) {
    OGismo::Create(parent);
    // Covers the whole 800 by 600 window.
    SetPosition(0, 0, 800, 600);
    CreateQuestion(question, this, questionKey);
    CreateMenuButton(confirmButton, this, confirmKey, 400, 300);
    CreateMenuButton(backButton, this, backKey, 400, 360);
    SetKeyFocus();
}

bool OConfirmMenu::OnGismoCalling(OGismo* sender, int message, int) {
    if (message != MSG_BUTTON_CLICKED)
        return false;
    // The answer is worked out before the send, because the host may delete the menu while
    // handling it.
    int answer;
    if (sender == &confirmButton)
        answer = Confirm();
    else if (sender == &backButton)
        answer = Back();
    else
        return false;
    CallGismo(answer, 0); // the host may delete this menu
    return true;
}

int ONewGameMenu::Confirm() {
    gProfile.ResetMissionStart();
    gProfile.Mission = 1;
    // Locked so neither button can be clicked again while the start fade runs.
    LockButtons({&confirmButton, &backButton});
    return MSG_MENU_START_FADE; // mode 0: the first mission anew
}

int ODeleteProfileMenu::Confirm() {
    // With no active profile (a negative index) nothing is deleted, and the menu still returns to
    // the profiles.
    if (gProfile.ActiveProfile >= 0)
        gProfile.DeleteProfile(unsigned(gProfile.ActiveProfile));
    return MSG_MENU_PROFILES;
}
