/*
 * Checks the profile menu against the profile list held in the global profile. Profiles fills that
 * list with names P0, P1 and so on, creates each profile's preferences folder and sets the active
 * one. Open builds a fresh menu under the host window. Type and Press send character and key-down
 * events through the window, so the menu receives them as it would from a player. Tests then read
 * the menu's buttons, name entry and warning text, the messages logged by the host, and the files
 * written under the preferences folder.
 */
#include "OProfileMenu.h"

#include "KEvent.h"
#include "KSound.h"
#include "MenuHost.h"
#include "MenuStyle.h"
#include "OFHelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace {

class ProfileMenuTest : public testing::Test {
protected:
    // Deletes the last menu that Open made; it is still null when no test opened one.
    ~ProfileMenuTest() override { delete menu; }

    // count profiles "P0".. in folders 00.., the active one given.
    void Profiles(int count, int active) {
        gProfile.Profiles.clear();
        for (int i = 0; i < count; i++) {
            // Each profile's folder number equals its index, so folder 00 belongs to P0.
            gProfile.Profiles.push_back({"P" + std::to_string(i), i});
            // Existing folders are left as they are, so calling Profiles again within a test does
            // not fail.
            std::filesystem::create_directories(
                m.h.folders.Prefs("profiles/0" + std::to_string(i)));
        }
        gProfile.ActiveProfile = active;
    }
    OProfileMenu* Open() {
        delete menu;
        menu = new OProfileMenu;
        menu->Create(&m.window);
        return menu;
    }
    void Type(const std::string& text) {
        // Sends each character as its own character event; uint8_t turns a char above 127 into its
        // byte value instead of a negative number.
        for (char c : text)
            m.h.win.Key(EVENT_CHAR, 0, uint8_t(c));
    }
    void Press(EKeyboardLayout key) { m.h.win.Key(EVENT_KEYDOWN, key); }

    MenuHost m{{"mainmenu", "texts", "fonts"}};
    OProfileMenu* menu = nullptr;
};

} // namespace

TEST_F(ProfileMenuTest, TheWidgetsFollowTheProfileList) {
    struct Case {
        int count;
        int active;
        int deleteRow; // -1: none
    } cases[] = {{0, 0, -1}, {1, 0, -1}, {2, 0, 0}, {2, 1, 1}, {5, 3, 3}, {5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " profiles, active " + std::to_string(c.active));
        Profiles(c.count, c.active);
        OProfileMenu* p = Open();
        for (int row = 0; row < OProfileMenu::ROWS; row++) {
            const OTrueTypeButton& b = p->profileButtons[row];
            EXPECT_EQ(b.parent, p);
            // Rows past the list read Available and are disabled. Only the active row is stuck, so
            // with no profiles row 0 is stuck while disabled.
            EXPECT_EQ(b.label.text, row < c.count ? "P" + std::to_string(row) : "Available");
            EXPECT_EQ(b.enabled, row < c.count) << "row " << row;
            EXPECT_EQ(b.stuck, row == c.active) << "row " << row;
            EXPECT_EQ(b.x, 328);
            // Rows are 38 apart starting at y 310, so row 4 sits at 462.
            EXPECT_EQ(b.y, 310 + 38 * row);
            EXPECT_EQ(FontSize(b.label), 24);
            const OTrueTypeButton& del = p->deleteButtons[row];
            EXPECT_EQ(del.parent != nullptr, row == c.deleteRow) << "row " << row;
            if (row == c.deleteRow) {
                EXPECT_EQ(del.label.text, "Delete");
                // Its right edge is at 308, 20 to the left of the row buttons' x of 328.
                EXPECT_EQ(del.x + float(del.width), 308);
                EXPECT_EQ(del.y, b.y);
            }
        }
        // With five profiles there is no room for another, so the name entry, its box and Create
        // are left unattached.
        const bool room = c.count < 5;
        EXPECT_EQ(p->nameEntry.parent != nullptr, room);
        EXPECT_EQ(p->nameBox.parent != nullptr, room);
        EXPECT_EQ(p->createButton.parent != nullptr, room);
        // Create starts disabled in every case because the entry opens empty.
        EXPECT_FALSE(p->createButton.enabled);
        if (room) {
            EXPECT_EQ(p->nameEntry.x, 328);
            EXPECT_EQ(p->nameEntry.y, 266);
            EXPECT_EQ(p->nameBox.x, 320);
            EXPECT_EQ(p->nameBox.y, 268);
            EXPECT_EQ(p->nameBox.width, 220);
            EXPECT_EQ(p->createButton.x + float(p->createButton.width), 308);
            EXPECT_EQ(p->createButton.y, 264);
            // Key focus passes from the window to the menu and from the menu to the entry, which
            // is how the typed characters reach the entry.
            EXPECT_EQ(m.window.keyFocusChild, p);
            EXPECT_EQ(p->keyFocusChild, &p->nameEntry);
        }
        // Done is enabled only when at least one profile exists.
        EXPECT_EQ(p->doneButton.enabled, c.count > 0);
        EXPECT_EQ(p->doneButton.y, 510);
        EXPECT_EQ(p->doneButton.x + float(p->doneButton.width / 2), 400);
        EXPECT_FALSE(p->nameUsedText.visible);
        EXPECT_EQ(p->nameUsedText.GetText(), "This name is already used.");
    }
}

TEST_F(ProfileMenuTest, OnlyAFreeNameCanBeCreated) {
    Profiles(2, 0);
    // A third profile named Q, in folder 2, lets a used one-letter name be tried.
    gProfile.Profiles.push_back({"Q", 2});
    OProfileMenu* p = Open();
    struct Step {
        const char* typed; // characters typed; "\b" presses the delete key
        bool createEnabled;
        bool warning;
    } steps[] = {
        {"p1", false, true},  // another profile's name in other letters
        {" ", false, true},   // "p1 " reads as "p1": blanks at the end do not count
        {"x", true, false},   // "p1 x" is free
        {"\b", false, true},  // "p1 " again
        {"\b", false, true},  // "p1" again
        {"\b", true, false},  // "p" is free
        {"\b", false, false}, // emptied: Create goes off, the warning stays as it was
        {"q", false, true},   // a used name of one letter
        {"\b", false, true},  // emptied again: the warning stays
        {"Ann", true, false}, {" ", true, false}, // a space after the first letter counts
    };
    // All steps act on the same entry, so each expectation applies to the text built up so far:
    // after the sixth step the entry reads p, after the seventh it is empty.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        for (const char* c = s.typed; *c; c++) {
            if (*c == '\b')
                Press(K_VK_BACK);
            else
                Type(std::string(1, *c));
        }
        // The entered text is written into the failure message, so a failing step shows what the
        // entry held.
        EXPECT_EQ(p->createButton.enabled, s.createEnabled) << p->nameEntry.enteredText;
        EXPECT_EQ(p->nameUsedText.visible, s.warning) << p->nameEntry.enteredText;
    }
    // The trailing space stays in the entry even though the name check does not count it.
    EXPECT_EQ(p->nameEntry.enteredText, "Ann ");
    // A leading space is refused.
    Press(K_VK_BACK);
    // With the press above, four backspaces remove the three letters of Ann and the space, which
    // leaves the entry empty.
    Press(K_VK_BACK);
    Press(K_VK_BACK);
    Press(K_VK_BACK);
    Type(" ");
    EXPECT_EQ(p->nameEntry.enteredText, "");
    // None of the typing or key presses sent a message to the window.
    EXPECT_EQ(m.Take(), Log{});
}

TEST_F(ProfileMenuTest, ReturnOnAUsedNameDoesNothing) {
    // Both strings match P0 through the name rules shown above: the first exactly, the second by
    // letter case and trailing blanks.
    for (const char* used : {"P0", "p0  "}) {
        SCOPED_TRACE(used);
        Profiles(1, 0);
        OProfileMenu* p = Open();
        Type(used);
        Press(K_VK_RETURN);
        EXPECT_EQ(gProfile.Profiles.size(), 1u);
        EXPECT_EQ(m.Take(), Log{});
        // The menu is still the window's first child, so Return did not replace it.
        EXPECT_EQ(m.window.firstChild, p);
    }
}

TEST_F(ProfileMenuTest, CreateWritesTheListAndTheNewProfilesOptions) {
    for (bool byReturn : {false, true}) {
        SCOPED_TRACE(byReturn ? "Return" : "Create");
        Profiles(1, 0);
        // The list file is removed, so the checks below read only what this creation wrote.
        std::filesystem::remove(m.h.folders.Prefs("profile.dat"));
        // A distinct volume, so the new profile's options file can be seen to take the current
        // music volume.
        gSound.musicVolume = 60;
        OProfileMenu* p = Open();
        Type("Bea  "); // kept without the blanks at its end
        if (byReturn)
            Press(K_VK_RETURN);
        else
            m.h.win.ClickOn(p->createButton);
        EXPECT_EQ(m.Take(), (Log{"window msg 9 0"}));
        ASSERT_EQ(gProfile.Profiles.size(), 2u);
        EXPECT_EQ(gProfile.ActiveProfile, 1);
        // The new profile starts at mission 0.
        EXPECT_EQ(gProfile.Mission, 0);
        const std::string list = TempDir::read(m.h.folders.Prefs("profile.dat"));
        EXPECT_NE(list.find("Name01=Bea\n"), std::string::npos) << list;
        EXPECT_EQ(gProfile.Profiles[1].name, "Bea");
        EXPECT_NE(list.find("Active=1"), std::string::npos) << list;
        // The options file sits in the folder named by the new profile's folder number, as two
        // digits.
        const std::string folder = Format("profiles/%02d/options.dat", gProfile.Profiles[1].dirNum);
        EXPECT_NE(TempDir::read(m.h.folders.Prefs(folder)).find("MusicVolume=60"),
                  std::string::npos);
        // Every profile folder is removed, so the second round starts again from what Profiles
        // creates.
        std::filesystem::remove_all(m.h.folders.Prefs("profiles"));
    }
}

TEST_F(ProfileMenuTest, SelectingAndDeletingGoThroughTheHost) {
    Profiles(3, 0);
    // Gives P2's folder a player file at mission 7; selecting that profile must load it into the
    // global profile.
    m.h.folders.WritePrefs("profiles/02/player.data", "[PlayerData]\nMission=7\n");
    OProfileMenu* p = Open();
    m.h.win.ClickOn(p->profileButtons[2]);
    EXPECT_EQ(m.Take(), (Log{"window msg 9 0"}));
    EXPECT_EQ(gProfile.ActiveProfile, 2);
    EXPECT_EQ(gProfile.Mission, 7);
    // A fresh menu is opened for the delete click.
    p = Open();
    m.h.win.ClickOn(p->deleteButtons[2]);
    EXPECT_EQ(m.Take(), (Log{"window msg 10 0"}));
    EXPECT_EQ(gProfile.Profiles.size(), 3u) << "the confirmation deletes";
    // A free row takes no click.
    Profiles(2, 0);
    p = Open();
    // With two profiles, row 3 is a free, disabled row.
    m.h.win.ClickOn(p->profileButtons[3]);
    EXPECT_EQ(m.Take(), Log{});
}

TEST_F(ProfileMenuTest, DoneLoadsTheSelectedProfilesOptions) {
    Profiles(2, 1);
    // Options for folder 01, the folder of the active profile P1.
    m.h.folders.WritePrefs("profiles/01/options.dat",
                           "[Options]\nMusicVolume=12\nSFXVolume=34\nFullScreen=1\n"
                           "AspectRatioCorrection=1\n");
    KSound music;
    // The menu music slot gets a sound so the new volume can be seen reaching it. The slot is
    // cleared again before the checks so it never holds the local sound past its life.
    gSound.slots[SOUND_MENU_MUSIC] = &music;
    gProfile.FullScreen = false;
    OProfileMenu* p = Open();
    m.h.win.ClickOn(p->doneButton);
    gSound.slots[SOUND_MENU_MUSIC] = nullptr;
    EXPECT_EQ(m.Take(), (Log{"window msg 1 0"}));
    EXPECT_EQ(gSound.musicVolume, 12);
    EXPECT_EQ(gSound.effectsVolume, 34);
    EXPECT_TRUE(gProfile.FullScreen);
    EXPECT_TRUE(gProfile.AspectRatioCorrection);
    const std::vector<sSoundCall> set = m.h.sound.recorder.Calls("SetVolume");
    ASSERT_FALSE(set.empty());
    EXPECT_EQ(set.back().sound, &music);
    EXPECT_EQ(set.back().volume, 12);
    // gSound outlives the test, so the volumes changed by Done are set back to 100.
    gSound.musicVolume = 100;
    gSound.effectsVolume = 100;
}
