#pragma once
// The menu host's three confirmations, one layout: a question at (400, 270), the confirming
// button at (400, 300) and the one that goes back at (400, 360).
//   OExitMenu           "Please confirm"   Exit: MSG_QUIT            Play: MSG_MENU_MAIN
//   ONewGameMenu        "Delete progress"  Delete: mission 1 anew    Cancel: MSG_MENU_PLAY
//   ODeleteProfileMenu  "Please confirm"   Delete: the active        Cancel: MSG_MENU_PROFILES
//                                          profile, MSG_MENU_PROFILES
// Each click sends one message as the handler's last act; the host may delete the menu.

#include "OGismo.h"
#include "OTrueTypeButton.h"
#include "OTrueTypeTextGismo.h"

class OConfirmMenu : public OGismo {
public:
    // Full-window under parent; the question, the confirming button, the one going back, then
    // the key focus.
    void Create(OGismo* parent) override;
    using OGismo::Create;
    // A click of one of its two buttons; false for everything else.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;

    OTrueTypeTextGismo question;
    OTrueTypeButton confirmButton;
    OTrueTypeButton backButton;

protected:
    OConfirmMenu(const char* questionKey, const char* confirmKey, const char* backKey)
        : questionKey(questionKey), confirmKey(confirmKey), backKey(backKey) {}
    // What the confirming button does; returns the message to send.
    virtual int Confirm() = 0;
    // The message the button going back sends.
    virtual int Back() const = 0;

private:
    const char* questionKey;
    const char* confirmKey;
    const char* backKey;
};

// Quit the program; the main window ends it after the frame, saving nothing.
class OExitMenu : public OConfirmMenu {
public:
    OExitMenu() : OConfirmMenu("Please confirm", "Exit", "Play") {}
    OTrueTypeButton& exitButton = confirmButton;
    OTrueTypeButton& playButton = backButton;

protected:
    int Confirm() override { return MSG_QUIT; }
    int Back() const override { return MSG_MENU_MAIN; }
};

// Start again from the first mission. Only the mission counter changes, in memory: the game
// that starts after the fade writes the profile's progress file.
class ONewGameMenu : public OConfirmMenu {
public:
    ONewGameMenu() : OConfirmMenu("Delete progress", "Delete", "Cancel") {}
    OTrueTypeButton& deleteButton = confirmButton;
    OTrueTypeButton& cancelButton = backButton;

protected:
    int Confirm() override;
    int Back() const override { return MSG_MENU_PLAY; }
};

// Delete the active profile with its folder; both answers lead back to a new profile menu.
class ODeleteProfileMenu : public OConfirmMenu {
public:
    ODeleteProfileMenu() : OConfirmMenu("Please confirm", "Delete", "Cancel") {}
    OTrueTypeButton& deleteButton = confirmButton;
    OTrueTypeButton& cancelButton = backButton;

protected:
    int Confirm() override;
    int Back() const override { return MSG_MENU_PROFILES; }
};
