#pragma once
// The profile menu: the five profile places as rows (names, or "Available" for a free place),
// the active one stuck; a Delete button beside the active row (not when it is the only
// profile); a name entry with Create while a place is free (off for a name of blanks only and
// for one reading alike a profile's, without the blanks at its ends); Done back to the main
// menu (only once a profile exists). The menu never changes itself: every create, select or
// delete ends with MSG_MENU_PROFILES and the host builds a new menu from the profile list. Done
// makes the running options those of the selected profile.

#include "OGismo.h"
#include "OPicture.h"
#include "OProfile.h"
#include "OTextInput.h"
#include "OTrueTypeButton.h"
#include "OTrueTypeTextGismo.h"

class OProfileMenu : public OGismo {
public:
    static constexpr int ROWS = OProfile::MAX_PROFILES;

    OProfileMenu() = default;
    ~OProfileMenu() override = default;

    // Built from the profile list; members not made stay detached (not drawn, no input). The
    // entry takes the key focus when it exists.
    void Create(OGismo* parent) override;
    using OGismo::Create;
    // The widgets draw themselves.
    void Render() override {}
    // The entry's MSG_TEXT_CHANGED and MSG_TEXT_CONFIRMED, and the buttons' clicks.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;

    OTextInput nameEntry;
    OTrueTypeButton createButton;
    OTrueTypeButton doneButton;
    OTrueTypeButton profileButtons[ROWS];
    OTrueTypeButton deleteButtons[ROWS]; // only the active row's is ever made
    OPicture nameBox;
    OTrueTypeTextGismo nameUsedText;

private:
    // The typed name becomes a new, active profile with its files; then the menu is rebuilt.
    void CreateProfile();
};
