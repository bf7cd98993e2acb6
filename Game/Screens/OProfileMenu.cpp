/*
 * Builds the profile menu from the profile list and reacts to its entry and buttons. Create
 * decides from the profile count and the active index which pieces exist. OnGismoCalling checks
 * the typed name on every change. Every action that changes the list ends by asking the host to
 * rebuild the menu, so nothing here is updated after Create.
 */
#include "OProfileMenu.h"

#include "MenuStyle.h"
#include "OProfileNames.h"

namespace {

constexpr int ROW_FONT_SIZE = 24;

// Rows are 38 apart from 310: row 0 at 310, row 4 at 462.
float RowY(int row) {
    return float(310 + 38 * row);
}

// The buttons beside the name entry and the rows: "Thaleia" 24 with the menus' colours.
void SideButton(OTrueTypeButton& button, OGismo* parent, const char* key, float y) {
    CreateTextButton(button, parent, MenuText(key), MENU_FONT, ROW_FONT_SIZE, GISMO_ALIGN_RIGHT,
                     308, y, MENU_YELLOW, MENU_WHITE, MENU_GREEN);
}

} // namespace

void OProfileMenu::Create(OGismo* parent) {
    const int count = int(gProfile.Profiles.size());
    const int active = gProfile.ActiveProfile;
    OGismo::Create(parent);
    SetPosition(0, 0, 800, 600);
    createButton.SetEnabled(false); // until a usable name is typed
    // The entry, its box and Create exist only while fewer than ROWS profiles exist.
    if (count < ROWS) {
        SideButton(createButton, this, "Create", 264);
        nameBox.Create(this, "gui/mainmenu", "mp_namebox", GISMO_ALIGN_LEFT, "png", false);
        nameBox.SetPosition(320, 268);
        nameEntry.Create(this, pos2{328, 266}, "");
    }
    for (int row = 0; row < ROWS; row++) {
        // One profile, active at row 0, gets no Delete; with two profiles, either active row gets
        // one.
        if (row == active && (row > 0 || count >= 2))
            SideButton(deleteButtons[row], this, "Delete", RowY(row));
    }
    for (int row = 0; row < ROWS; row++) {
        OTrueTypeButton& button = profileButtons[row];
        const std::string label =
            row < count ? gProfile.Profiles[size_t(row)].name : MenuText("Available");
        CreateTextButton(button, this, label, MENU_FONT, ROW_FONT_SIZE, GISMO_ALIGN_LEFT, 328,
                         RowY(row), MENU_WHITE, MENU_YELLOW, MENU_GREEN);
        // Rows past the list show "Available" and cannot be clicked; the active row is drawn
        // stuck.
        button.SetEnabled(row < count);
        button.SetStuck(row == active);
    }
    CreateMenuButton(doneButton, this, "Done", 400, 510);
    // With no profile yet, Done stays disabled.
    doneButton.SetEnabled(count > 0);
    nameUsedText.Create(this, MenuText("msg_already_used_profile_name").c_str(), MENU_WHITE,
                        "Harngton", 18, 400, 231, GISMO_ALIGN_CENTER);
    nameUsedText.SetVisible(false);
    nameEntry.SetKeyFocus();
}

void OProfileMenu::CreateProfile() {
    gProfile.CreateProfile(nameEntry.enteredText.c_str());
    CallGismo(MSG_MENU_PROFILES, 0); // the host deletes this menu
}

bool OProfileMenu::OnGismoCalling(OGismo* sender, int message, int value) {
    // A name is taken without the blanks at its ends: one of blanks only is no name.
    const bool blank = TrimmedProfileName(nameEntry.enteredText).empty();
    if (message == MSG_TEXT_CHANGED && sender == &nameEntry) {
        // Each edit re-checks the name, so Create is on only while the text is neither blank nor
        // already a profile's name.
        if (value == 0 || blank) {
            createButton.SetEnabled(false);
        } else if (gProfile.IsAlreadyUsedProfileName(nameEntry.enteredText.c_str())) {
            createButton.SetEnabled(false);
            nameUsedText.SetVisible(true);
        } else {
            createButton.SetEnabled(true);
            nameUsedText.SetVisible(false);
        }
        return true;
    }
    if (message == MSG_TEXT_CONFIRMED && sender == &nameEntry) {
        // Enter makes its own checks rather than relying on Create's state, since it arrives here
        // whether or not the button is enabled.
        if (!blank && !gProfile.IsAlreadyUsedProfileName(nameEntry.enteredText.c_str()))
            CreateProfile();
        return true;
    }
    if (message != MSG_BUTTON_CLICKED)
        return false;
    if (sender == &createButton) {
        CreateProfile();
        return true;
    }
    if (sender == &doneButton) {
        // Loaded before leaving, so the running options are those of the profile selected here.
        gProfile.LoadOptions();
        CallGismo(MSG_MENU_MAIN, 0); // the host deletes this menu
        return true;
    }
    for (int row = 0; row < ROWS; row++) {
        if (sender == &deleteButtons[row]) {
            CallGismo(MSG_MENU_DELETE_PROFILE, 0); // the host replaces this menu
            return true;
        }
        if (sender == &profileButtons[row]) {
            // The row index is the profile's place in the list, the same index Create used to
            // label the rows.
            gProfile.SetActiveProfile(unsigned(row));
            CallGismo(MSG_MENU_PROFILES, 0); // the host rebuilds this menu
            return true;
        }
    }
    return false;
}
