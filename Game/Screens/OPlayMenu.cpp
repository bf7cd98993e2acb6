/*
 * Lays out the play menu's four buttons and maps each click to one message for the host.
 */
#include "OPlayMenu.h"

#include "MenuStyle.h"

void OPlayMenu::Create(OGismo* parent) {
    OGismo::Create(parent);
    // Fills the 800 x 600 window.
    SetPosition(0, 0, 800, 600);
    CreateMenuButton(resumeButton, this, "Resume", 400, 240);
    CreateMenuButton(restartButton, this, "Restart mission", 400, 300);
    CreateMenuButton(newGameButton, this, "New game", 400, 360);
    CreateMenuButton(cancelButton, this, "Cancel", 400, 420);
    SetKeyFocus();
}

// Any other message, and a click from a gismo that is not one of its buttons, returns false.
bool OPlayMenu::OnGismoCalling(OGismo* sender, int message, int) {
    if (message != MSG_BUTTON_CLICKED)
        return false;
    if (sender == &resumeButton || sender == &restartButton) {
        // Locked before the message so that no second click can start another fade while the menu
        // stays on screen beneath it.
        LockButtons({&resumeButton, &newGameButton, &cancelButton, &restartButton});
        // 1 continues the mission save, 0 starts the mission anew.
        CallGismo(MSG_MENU_START_FADE, sender == &resumeButton ? 1 : 0);
        return true;
    }
    if (sender == &newGameButton) {
        CallGismo(MSG_MENU_NEW_GAME, 0); // the host deletes this menu
        return true;
    }
    if (sender == &cancelButton) {
        CallGismo(MSG_MENU_MAIN, 0); // the host deletes this menu
        return true;
    }
    return false;
}
