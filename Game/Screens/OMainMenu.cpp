/*
 * Builds the main menu's buttons and turns each click into one host message. Create stacks Play,
 * Options, Credits and Exit 60 px apart on x 400, with the welcome line at y 579, and
 * OnGismoCalling maps the clicked button to its menu message.
 */
#include "OMainMenu.h"

#include "MenuStyle.h"
#include "OMenu.h"
#include "OProfile.h"

void OMainMenu::Create(OGismo* parent) {
    OGismo::Create(parent);
    SetPosition(0, 0, 800, 600);
    CreateMenuButton(playButton, this, "Play", 400, 240);
    CreateMenuButton(optionsButton, this, "Options", 400, 300);
    CreateMenuButton(creditsButton, this, "Credits", 400, 360);
    CreateMenuButton(exitButton, this, "Exit", 400, 420);
    // The first placeholder takes the active profile's name, read once when the menu is made.
    const std::string welcome =
        ReplaceFirstPlaceholder(MenuText("Welcome, %s! If this is not you, please click here."),
                                gProfile.GetActiveProfileName());
    CreateTextButton(profileButton, this, welcome, OMenu::WELCOME_FONT.name,
                     OMenu::WELCOME_FONT.height, GISMO_ALIGN_CENTER, 400, 579, MENU_WHITE,
                     MENU_YELLOW, MENU_GREEN);
    SetKeyFocus();
}

bool OMainMenu::OnGismoCalling(OGismo* sender, int message, int) {
    if (message != MSG_BUTTON_CLICKED)
        return false;
    int menu;
    if (sender == &playButton) {
        // Only Play locks all five buttons, so no second click can follow a start.
        LockButtons({&playButton, &optionsButton, &creditsButton, &exitButton, &profileButton});
        menu = MSG_MENU_PLAY;
    } else if (sender == &optionsButton) {
        menu = MSG_MENU_OPTIONS;
    } else if (sender == &creditsButton) {
        menu = MSG_MENU_CREDITS;
    } else if (sender == &exitButton) {
        menu = MSG_MENU_EXIT_CONFIRM;
    } else if (sender == &profileButton) {
        menu = MSG_MENU_PROFILES;
    } else {
        // Clicks from anything but these five buttons are left for others.
        return false;
    }
    CallGismo(menu, 0); // the host may delete this menu
    return true;
}
