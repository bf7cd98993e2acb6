// The save a quit makes of the running sample mission (the close box, the desktop's quit request,
// a signal): the one the main-menu button makes, written only when it resumes into the play the
// player left, with one log line saying what the quit kept; and read back into a fresh game.

#include "LogCapture.h"
#include "ODialog.h"
#include "OLuaFrame.h"
#include "ScopedFullDisk.h"
#include "TempDir.h"
#include "ViewHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// The save files taken away, so that whether the quit wrote one shows.
void RemoveSave(const ViewHarness& t) {
    for (const char* name : {"mission.save", "save.lua"})
        std::filesystem::remove(t.Prefs(name));
}

} // namespace

TEST(QuitSave, OnlyASaveThatResumesIntoTheSamePlayIsWritten) {
    ViewHarness t;
    struct Case {
        const char* what;
        std::function<void(ViewHarness&)> open;
        const char* said; // the log line's text
        bool saved;
    };
    const char* const saved = "Quit: the mission is saved in \"";
    const Case cases[] = {
        {"the kingdom", [](ViewHarness&) {}, saved, true},
        {"the main-menu question", [](ViewHarness& v) { v.Send(MSG_ASK_MAIN_MENU); }, saved, true},
        {"the screen saver", [](ViewHarness& v) { v.Send(MSG_OPEN_SCREENSAVER); }, saved, true},
        {"the build menu", [](ViewHarness& v) { v.Send(MSG_OPEN_BUILD_MENU); }, saved, true},
        {"the diary", [](ViewHarness& v) { v.Send(MSG_OPEN_DIARY); }, saved, true},
        {"the chest", [](ViewHarness& v) { v.Send(MSG_OPEN_CHEST); }, saved, true},
        {"the build menu the script took away",
         [](ViewHarness& v) {
             v.Send(MSG_OPEN_BUILD_MENU);
             v.Send(MSG_ENABLE_BUILD, 0);
         },
         "Quit with a screen whose button the mission has taken away open", false},
        {"a dialog of the script",
         [](ViewHarness& v) { v.View().ShowScriptDialog("Won", "won", "Zoverove", "OK"); },
         "Quit with the dialog \"Won\" open: the mission save stays the one before", false},
        {"a dialog of the script named as the view's own",
         [](ViewHarness& v) {
             v.View().ShowScriptDialog(OGameView::MAIN_MENU_DIALOG, "x", "Zoverove", "OK");
         },
         "Quit with the dialog \"###_MainMenu_###\" open", false},
        {"the pirate's dialog", [](ViewHarness& v) { v.Send(MSG_PIRATE_ARRIVED); },
         "Quit with the dialog", false},
        {"the merchant's screen", [](ViewHarness& v) { v.View().ShowMerchantShipInside(); },
         "Quit with the merchant's screen open", false},
        {"a cutscene", [](ViewHarness& v) { v.View().StartCutscene("m02_cut", 3, 2); },
         "Quit with a cutscene open", false},
        {"a potion in hand",
         [](ViewHarness& v) {
             v.Send(MSG_OPEN_CHEST);
             v.Send(MSG_CHEST_CLOSED, 4);
         },
         "Quit with an item taken from the chest open", false},
        {"a mini-game", [](ViewHarness& v) { v.Send(MSG_ENTER_FARM); },
         "Quit inside the Farm: the mission save made on entering it stands", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.Start();
        t.Step();
        c.open(t);
        RemoveSave(t);
        LogCapture log;
        EXPECT_EQ(t.game->SaveOnQuit(), c.saved);
        EXPECT_EQ(std::filesystem::exists(t.Prefs("mission.save")), c.saved);
        EXPECT_EQ(std::filesystem::exists(t.Prefs("save.lua")), c.saved);
        EXPECT_EQ(log.messages().size(), 1u);
        EXPECT_EQ(log.messagesWith(c.said).size(), 1u);
    }

    // A game that has run no step: the quit came in the frame it was made.
    t.Start();
    RemoveSave(t);
    LogCapture log;
    EXPECT_FALSE(t.game->SaveOnQuit());
    EXPECT_FALSE(std::filesystem::exists(t.Prefs("mission.save")));
    EXPECT_EQ(log.messagesWith("Quit as the mission started").size(), 1u);
}

// Written with the main-menu question open (which paused the clock and slid the bar out) or the
// screen saver running (which hid the bars), the save comes back as a kingdom at play: no dialog,
// the clock running, the bars shown.
TEST(QuitSave, ASaveWithTheQuestionOrTheScreenSaverOpenResumesAtPlay) {
    ViewHarness t;
    for (const int opened : {MSG_ASK_MAIN_MENU, MSG_OPEN_SCREENSAVER}) {
        SCOPED_TRACE(opened);
        t.Start();
        t.Steps(3);
        t.Send(opened);
        t.Step();
        const uint64_t tick = t.Logic().tick;
        ASSERT_TRUE(t.game->SaveOnQuit());

        t.Start();
        ASSERT_TRUE(t.game->LoadMissionDuring());
        EXPECT_EQ(t.Logic().tick, tick);
        EXPECT_EQ(t.View().dialog, nullptr);
        EXPECT_EQ(t.View().screenSaver, nullptr);
        EXPECT_TRUE(t.View().guiShown) << "the bars are shown";
        t.Steps(2);
        EXPECT_FALSE(t.Paused());
        EXPECT_GT(t.Logic().tick, tick) << "the clock runs";
        EXPECT_TRUE(t.Bar().visible);
    }
}

// A quit's save that cannot be written whole is said, and the save there stays as it was.
TEST(QuitSave, ASaveThatCannotBeWrittenLeavesTheOneBefore) {
    ViewHarness t;
    t.Step();
    ASSERT_TRUE(t.game->SaveMissionDuring());
    const std::string before = TempDir::read(t.Prefs("mission.save"));
    const std::string scriptBefore = TempDir::read(t.Prefs("save.lua"));
    t.Steps(5);
    LogCapture log;
    {
        ScopedFullDisk full;
        EXPECT_FALSE(t.game->SaveOnQuit());
    }
    EXPECT_EQ(TempDir::read(t.Prefs("mission.save")), before);
    EXPECT_EQ(TempDir::read(t.Prefs("save.lua")), scriptBefore);
    EXPECT_EQ(log.messagesWith("The mission could not be saved in").size(), 1u);
    EXPECT_TRUE(log.messagesWith("Quit: the mission is saved").empty());
}
