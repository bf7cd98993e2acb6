// The save a quit makes of the running sample mission (the close box, the desktop's quit request,
// a signal): the one the main-menu button makes, or, while something the save does not hold is
// open, the mission as it stood before that opened, with one log line saying what the quit
// saved; and read back into a fresh game.

#include "LogCapture.h"
#include "ODialog.h"
#include "OLuaFrame.h"
#include "ScopedFullDisk.h"
#include "TempDir.h"
#include "ViewHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace {

// The save files taken away, so that whether the quit wrote one shows.
void RemoveSave(const ViewHarness& t) {
    for (const char* name : {"mission.save", "save.lua"})
        std::filesystem::remove(t.Prefs(name));
}

// The text the game's save holds now, with its script save.
struct SaveTexts {
    std::string mission, script;
};
SaveTexts TextsNow(ViewHarness& t) {
    SaveTexts texts;
    texts.mission = t.game->MissionSaveText(texts.script);
    return texts;
}
SaveTexts TextsOnDisk(const ViewHarness& t) {
    return {TempDir::read(t.Prefs("mission.save")), TempDir::read(t.Prefs("save.lua"))};
}

} // namespace

// With nothing open over the kingdom that the save does not hold, the quit saves the mission as
// it stands. With such a thing open it saves the mission as it stood before that opened: the
// play kept before the script's last game second (tick 50 here). Five steps pass in between.
// Inside a mini-game whose save made on entering it is gone, that save is written again. The
// mission's script opens nothing of its own.
TEST(QuitSave, WithSomethingOpenTheQuitSavesThePlayBeforeIt) {
    ViewHarness t(1, "QZ = QZ or {}\nfunction OnEverySecond() QZ.seconds = event.Time end\n");
    struct Case {
        const char* what;
        std::function<void(ViewHarness&)> open;
        const char* said; // the log line's text
        enum { NOW, KEPT, ENTERED } saved;
    };
    const char* const now = "Quit: the mission is saved in \"";
    const Case cases[] = {
        {"the kingdom", [](ViewHarness&) {}, now, Case::NOW},
        {"the main-menu question", [](ViewHarness& v) { v.Send(MSG_ASK_MAIN_MENU); }, now,
         Case::NOW},
        {"the screen saver", [](ViewHarness& v) { v.Send(MSG_OPEN_SCREENSAVER); }, now, Case::NOW},
        {"the build menu", [](ViewHarness& v) { v.Send(MSG_OPEN_BUILD_MENU); }, now, Case::NOW},
        {"the diary", [](ViewHarness& v) { v.Send(MSG_OPEN_DIARY); }, now, Case::NOW},
        {"the chest", [](ViewHarness& v) { v.Send(MSG_OPEN_CHEST); }, now, Case::NOW},
        {"the build menu the script took away",
         [](ViewHarness& v) {
             v.Send(MSG_OPEN_BUILD_MENU);
             v.Send(MSG_ENABLE_BUILD, 0);
         },
         "Quit with a screen whose button the mission has taken away open: the mission is saved "
         "as it stood before that, 0.0 s of play earlier, in \"",
         Case::KEPT},
        {"the screen saver the script took away, the clock running",
         [](ViewHarness& v) {
             v.Send(MSG_OPEN_SCREENSAVER);
             v.Send(MSG_ENABLE_SCREENSAVER, 0);
         },
         "Quit with a screen whose button the mission has taken away open: the mission is saved "
         "as it stood before that, 0.1 s of play earlier, in \"",
         Case::KEPT},
        {"the word of victory",
         [](ViewHarness& v) { v.View().ShowScriptDialog("Won", "won", "Zoverove", "OK"); },
         "Quit with the dialog \"Won\" open: the mission is saved as it stood before that, 0.0 s",
         Case::KEPT},
        {"a dialog of the script named as the view's own",
         [](ViewHarness& v) {
             v.View().ShowScriptDialog(OGameView::MAIN_MENU_DIALOG, "x", "Zoverove", "OK");
         },
         "Quit with the dialog \"###_MainMenu_###\" open: the mission is saved as it stood",
         Case::KEPT},
        {"the pirate's dialog", [](ViewHarness& v) { v.Send(MSG_PIRATE_ARRIVED); },
         "Quit with the dialog", Case::KEPT},
        {"the merchant's screen", [](ViewHarness& v) { v.View().ShowMerchantShipInside(); },
         "Quit with the merchant's screen open: the mission is saved as it stood", Case::KEPT},
        {"a cutscene", [](ViewHarness& v) { v.View().StartCutscene("m02_cut", 3, 2); },
         "Quit with a cutscene open: the mission is saved as it stood", Case::KEPT},
        {"a potion in hand",
         [](ViewHarness& v) {
             v.Send(MSG_OPEN_CHEST);
             v.Send(MSG_CHEST_CLOSED, 4);
         },
         "Quit with an item taken from the chest open: the mission is saved as it stood",
         Case::KEPT},
        {"a mini-game", [](ViewHarness& v) { v.Send(MSG_ENTER_FARM); },
         "Quit inside the Farm, whose save made on entering it is not there: the mission is "
         "saved as it stood before that, 0.1 s of play earlier, in \"",
         Case::ENTERED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.Start();
        t.Steps(50);
        const SaveTexts kept = TextsNow(t); // the next tick is a game second of the script
        t.Step();
        c.open(t);
        const SaveTexts entered = TextsOnDisk(t); // a mini-game's save made on entering it
        t.Steps(5);
        RemoveSave(t);
        LogCapture log;
        EXPECT_TRUE(t.game->SaveOnQuit());
        const SaveTexts written = TextsOnDisk(t);
        const SaveTexts expected = c.saved == Case::KEPT      ? kept
                                   : c.saved == Case::ENTERED ? entered
                                                              : TextsNow(t);
        EXPECT_EQ(written.mission, expected.mission);
        EXPECT_EQ(written.script, expected.script);
        EXPECT_EQ(log.messages().size(), 1u);
        EXPECT_EQ(log.messagesWith(c.said).size(), 1u);
    }
}

// A quit that saves nothing says whether a save of the mission stands, never that one does when
// none is there: inside a mini-game whose save made on entering it stands (written nothing), in
// the frame the game was made (nothing played), or with a dialog open since before the first
// step (no play kept).
TEST(QuitSave, AQuitThatSavesNothingSaysWhetherASaveStands) {
    ViewHarness t(1, "QZ = QZ or {}\n");
    struct Case {
        const char* what;
        std::function<void(ViewHarness&)> play;
        const char* there; // the line with a save of the mission there
        const char* none;  // the line without
    };
    const Case cases[] = {
        {"a mini-game",
         [](ViewHarness& v) {
             v.Steps(3);
             v.Send(MSG_ENTER_FARM);
             v.Steps(3);
         },
         "Quit inside the Farm: the mission save made on entering it stands", nullptr},
        {"no step run", [](ViewHarness&) {},
         "Quit as the mission started: the mission save stays as it was",
         "Quit as the mission started: nothing has been played, and no save of the mission is "
         "there"},
        {"a dialog open before the first step",
         [](ViewHarness& v) {
             v.View().ShowScriptDialog("Welcome", "welcome", "Zoverove", "OK");
             v.Steps(3);
         },
         "Quit with the dialog \"Welcome\" open: the mission save stays the one before",
         "Quit with the dialog \"Welcome\" open: no play was kept before, and no save of the "
         "mission is there: the mission is not saved"},
    };
    for (const Case& c : cases) {
        for (const bool there : {true, false}) {
            if (!(there ? c.there : c.none))
                continue;
            SCOPED_TRACE(std::string(c.what) + (there ? ", a save there" : ", none there"));
            t.Start();
            RemoveSave(t);
            if (there)
                std::ofstream(t.Prefs("mission.save")) << TextsNow(t).mission;
            c.play(t);
            const std::string before = TempDir::read(t.Prefs("mission.save"));
            LogCapture log;
            EXPECT_FALSE(t.game->SaveOnQuit());
            EXPECT_EQ(TempDir::read(t.Prefs("mission.save")), before);
            EXPECT_EQ(log.messages(), std::vector<std::string>{there ? c.there : c.none});
        }
    }
}

// Inside a mini-game the quit writes nothing only where the save written on entering it stands
// as it was written; else it writes the play kept on entering, byte for byte, and says why: that
// save could not be written (a full disk, an older save of the mission left there), or what is
// there is no longer it (an older save put back, or its script save alone).
TEST(QuitSave, AQuitInsideAMiniGameWritesThePlayKeptOnEnteringUnlessItsSaveStands) {
    ViewHarness t(1, "QZ = QZ or {}\nfunction OnEverySecond() QZ.seconds = event.Time end\n");
    struct Case {
        const char* what;
        bool fullDiskOnEntering;
        std::function<void(const ViewHarness&, const SaveTexts& older)> since;
        const char* said;
    };
    const char* const notWritten = "Quit inside the Farm, whose save made on entering it could "
                                   "not be written: the mission is saved as it stood before "
                                   "that, 0.1 s of play earlier, in \"";
    const char* const notThere = "Quit inside the Farm, whose save made on entering it is not "
                                 "there: the mission is saved as it stood before that, 0.1 s of "
                                 "play earlier, in \"";
    const Case cases[] = {
        {"a full disk on entering, then room again", true, nullptr, notWritten},
        {"an older save put back since", false,
         [](const ViewHarness& v, const SaveTexts& older) {
             std::ofstream(v.Prefs("mission.save")) << older.mission;
             std::ofstream(v.Prefs("save.lua")) << older.script;
         },
         notThere},
        {"an older script save put back since", false,
         [](const ViewHarness& v, const SaveTexts& older) {
             std::ofstream(v.Prefs("save.lua")) << older.script;
         },
         notThere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.Start();
        t.Steps(10);
        ASSERT_TRUE(t.game->SaveMissionDuring());
        const SaveTexts older = TextsOnDisk(t);
        t.Steps(60); // past a game second of the script, so QZ differs
        const SaveTexts entered = TextsNow(t);
        ASSERT_NE(entered.script, older.script);
        {
            std::optional<ScopedFullDisk> full;
            if (c.fullDiskOnEntering)
                full.emplace();
            t.Send(MSG_ENTER_FARM);
        }
        t.Steps(5);
        if (c.since)
            c.since(t, older);
        LogCapture log;
        EXPECT_TRUE(t.game->SaveOnQuit());
        const SaveTexts written = TextsOnDisk(t);
        EXPECT_EQ(written.mission, entered.mission);
        EXPECT_EQ(written.script, entered.script);
        EXPECT_EQ(log.messages().size(), 1u);
        EXPECT_EQ(log.messagesWith(c.said).size(), 1u);
    }
}

// The game's own saves (here on entering and leaving a mini-game) are what a quit falls back on
// from then on: when a dialog opens right after a mini-game is left, the quit writes that save,
// never the older play kept before the script's game second.
TEST(QuitSave, WithSomethingOpenTheQuitNeverSavesPlayOlderThanTheGamesOwnSave) {
    ViewHarness t(1, "QZ = QZ or {}\n");
    t.Start();
    t.Steps(55);
    t.Send(MSG_ENTER_FARM);
    t.Steps(3);
    t.Send(MSG_EXIT_FARM);
    const SaveTexts left = TextsOnDisk(t);
    ASSERT_FALSE(left.mission.empty());
    RemoveSave(t);
    t.View().ShowScriptDialog("Welcome", "welcome", "Zoverove", "OK");
    t.Steps(2);
    ASSERT_TRUE(t.game->SaveOnQuit());
    const SaveTexts written = TextsOnDisk(t);
    EXPECT_EQ(written.mission, left.mission);
    EXPECT_EQ(written.script, left.script);
}

// A quit on the word of victory of the sample mission 01: Resume brings the word back at once
// (its script set QZ.won between two game seconds and shows the word at the next), never the
// mission's first dialog, and its button ends the mission.
TEST(QuitSave, AQuitOnTheWinResumesAtTheWinAndItsButtonEndsTheMission) {
    ViewHarness t;
    t.Start();
    for (int i = 0; i < 200 && !t.View().dialog; i++)
        t.Step();
    ASSERT_NE(t.View().dialog, nullptr);
    ASSERT_EQ(t.View().dialog->props.name, "Welcome");
    t.win.ClickOn(t.View().dialog->firstButton);
    t.Steps(20);
    ASSERT_TRUE(t.Lua("OnBuildingCompleted_SawMill()"));
    for (int i = 0; i < 60 && !t.View().dialog; i++)
        t.Step();
    ASSERT_NE(t.View().dialog, nullptr);
    ASSERT_EQ(t.View().dialog->props.name, "Won");
    t.Steps(10);
    RemoveSave(t);
    ASSERT_TRUE(t.game->SaveOnQuit());

    t.Start();
    ASSERT_TRUE(t.game->LoadMissionDuring());
    t.Step();
    ASSERT_NE(t.View().dialog, nullptr);
    EXPECT_EQ(t.View().dialog->props.name, "Won");
    EXPECT_FALSE(gProfile.MissionEnded);
    t.win.ClickOn(t.View().dialog->firstButton);
    for (int i = 0; i < 100 && !gProfile.MissionEnded; i++)
        t.Step(); // the dialog fades out before it answers
    EXPECT_TRUE(gProfile.MissionEnded) << "the word's button ends the mission";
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

// A quit's save that cannot be written whole is said, and the save there stays as it was; where
// none was there, the line says the mission is not saved.
TEST(QuitSave, ASaveThatCannotBeWrittenLeavesTheOneBefore) {
    ViewHarness t;
    t.Step();
    ASSERT_TRUE(t.game->SaveMissionDuring());
    const std::string before = TempDir::read(t.Prefs("mission.save"));
    const std::string scriptBefore = TempDir::read(t.Prefs("save.lua"));
    t.Steps(5);
    const std::string couldNot = "The mission could not be saved in \"" + t.Prefs("") + "\"; ";
    {
        LogCapture log;
        {
            ScopedFullDisk full;
            EXPECT_FALSE(t.game->SaveOnQuit());
        }
        EXPECT_EQ(TempDir::read(t.Prefs("mission.save")), before);
        EXPECT_EQ(TempDir::read(t.Prefs("save.lua")), scriptBefore);
        EXPECT_EQ(log.messages(),
                  std::vector<std::string>{couldNot + "the save there is the one before"});
    }
    RemoveSave(t);
    LogCapture log;
    {
        ScopedFullDisk full;
        EXPECT_FALSE(t.game->SaveOnQuit());
    }
    EXPECT_FALSE(std::filesystem::exists(t.Prefs("mission.save")));
    EXPECT_EQ(log.messages(),
              std::vector<std::string>{couldNot + "no save of it is there: the mission is "
                                                  "not saved"});
}
