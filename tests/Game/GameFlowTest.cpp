// The whole game in this process on the fake platform: the real main window, loop, screens,
// game and hooks over the generated sample data, with a fake clock, injected events and
// headless pictures. From the splash through loading into the main menu, into mission 1, back
// to the menu and on from the mission save; from an ended mission through the progress screen.

#include "AnotherStart.h"
#include "GameFolders.h"
#include "GameHooks.h"
#include "KAtomicFile.h"
#include "KGraphicHeadless.h"
#include "KMiscTools.h"
#include "KReadCaps.h"
#include "KSound.h"
#include "LogCapture.h"
#include "ODialog.h"
#include "OEntityProtoRegistry.h"
#include "OFHelper.h"
#include "OGUIBar.h"
#include "OGame.h"
#include "OGameLogic.h"
#include "OGameView.h"
#include "OLuaFrame.h"
#include "OMainMenu.h"
#include "OMainWindow.h"
#include "OMenu.h"
#include "OMissionSaveFiles.h"
#include "OPalaces.h"
#include "OPlayMenu.h"
#include "OProfile.h"
#include "OSound.h"
#include "OStartAlerts.h"
#include "OWorld.h"
#include "RecordingSoundOutput.h"
#include "ScopedFullDisk.h"
#include "ScopedProfile.h"
#include "TryHold.h"
#include "ZADAPictures.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

namespace {

class GameFlowTest : public testing::Test {
protected:
    void SetUp() override {
        ZADA::setHeadlessGraphics(true);
        folders.Generate();
        folders.app->setMilliseconds(1000);
        // The frame pacing spins on the clock for its last 2 ms.
        folders.app->clockStep = 1;
        InstallGameHooks();
        // What the program does before it makes its window.
        gProfile.LoadGlobalIni();
        gProfile.LoadProfiles();
        gProfile.LoadOptions();
        gMainWindow = new OMainWindow;
        ASSERT_TRUE(gMainWindow->Create());
    }
    void TearDown() override {
        delete gMainWindow;
        gMainWindow = nullptr;
        OMainWindow::Screens = {};
        OEntityProtoRegistry::ResetProtoClasses();
        ZADA::setHeadlessGraphics(false);
    }

    // Frames until done says so or limit frames have run; the frames run.
    int FramesUntil(const std::function<bool()>& done, int limit) {
        int frames = 0;
        while (!done() && frames < limit) {
            gMainWindow->Frame();
            frames++;
        }
        return frames;
    }
    // A click in the middle of a gismo, through the platform's events, and the frame that
    // delivers it.
    void Click(const OGismo& gismo) {
        float x, y;
        gismo.GetRenderPosition(x, y);
        const int cx = int(x) + gismo.width / 2;
        const int cy = int(y) + gismo.height / 2;
        folders.app->queueMouse(KPlatformEventKind::MouseMove, cx, cy);
        folders.app->queueMouse(KPlatformEventKind::MouseDown, cx, cy, 1);
        folders.app->queueMouse(KPlatformEventKind::MouseUp, cx, cy, 1);
        gMainWindow->Frame();
    }
    // Keys through the splash, then frames until loading has ended in the menu.
    void ToTheMenu() {
        for (int frames = 0; gMainWindow->splash && frames < 400; frames++) {
            if (frames % 10 == 0)
                folders.app->queueKey(KPlatformEventKind::KeyDown, SDL_SCANCODE_SPACE);
            gMainWindow->Frame();
        }
        FramesUntil([&] { return gMainWindow->menu != nullptr; }, 5000);
    }
    // The active profile's folder, with a slash.
    std::string ProfileFolder() const {
        return folders.Prefs(Format("profiles/%02d/", gProfile.Profiles[0].dirNum));
    }
    // Mission 2 started anew, played for 60 frames and left for the menu, which saves it: the
    // kingdom clock's ticks by then (0 when no game started).
    uint64_t PlayMissionTwoAndSave() {
        gProfile.Mission = 2;
        gMainWindow->CallGismo(MSG_START_GAME, 0);
        if (!TheGame())
            return 0;
        FramesUntil([] { return false; }, 60);
        const uint64_t ticked = TheGame()->logic->tick;
        gMainWindow->CallGismo(MSG_BACK_TO_MENU, 0);
        return ticked;
    }
    OMenu* Menu() { return static_cast<OMenu*>(gMainWindow->menu); }
    // Play and then Resume in the main menu, and frames until the game has started.
    void PlayAndResume() {
        FramesUntil([] { return false; }, 5);
        Click(Menu()->mainMenu->playButton);
        ASSERT_NE(Menu()->playMenu, nullptr) << "Play offers Resume";
        FramesUntil([] { return false; }, 2);
        Click(Menu()->playMenu->resumeButton);
        FramesUntil([&] { return gMainWindow->game != nullptr; }, 100);
        ASSERT_NE(gMainWindow->game, nullptr);
    }
    // The game ended by a platform event of kind after the frame it arrives in, as the program
    // ends it (the loop returns), and started again up to its menu: the next start.
    void QuitAndStartAgain(KPlatformEventKind kind) {
        KPlatformEvent quit;
        quit.kind = kind;
        folders.app->queue(quit);
        gMainWindow->Loop();
        delete gMainWindow;
        gMainWindow = new OMainWindow;
        ASSERT_TRUE(gMainWindow->Create());
        ToTheMenu();
        ASSERT_NE(Menu(), nullptr);
    }
    OGame* TheGame() { return static_cast<OGame*>(gMainWindow->game); }
    // Mission 2 played for 60 frames on a preferences folder held as the start holds it.
    void PlayMissionTwoOnAHeldFolder() {
        if (!Menu())
            ToTheMenu();
        ASSERT_NE(Menu(), nullptr);
        const std::string prefs = folders.Prefs("");
        ASSERT_EQ(KMiscTools::holdFolder(prefs.c_str(), HoldLostText(prefs)), KFolderHold::Held);
        gProfile.Mission = 2;
        gMainWindow->CallGismo(MSG_START_GAME, 0);
        ASSERT_NE(TheGame(), nullptr);
        FramesUntil([] { return false; }, 60);
    }
    // The same, then the folder removed.
    void PlayMissionTwoOnAHeldFolderThenRemoveIt() {
        ASSERT_NO_FATAL_FAILURE(PlayMissionTwoOnAHeldFolder());
        std::filesystem::remove_all(folders.Prefs(""));
    }
    // The close box, and the loop's end it brings, as the program ends the game.
    void CloseTheWindow() {
        KPlatformEvent quit;
        quit.kind = KPlatformEventKind::WindowClose;
        folders.app->queue(quit);
        gMainWindow->Loop();
    }

    ScopedProfile profile;
    ScopedGameFolders folders;
    ScopedSoundRecorder sound{gSound};
};

} // namespace

TEST_F(GameFlowTest, FromTheSplashThroughTheMenuIntoMissionOneAndBack) {
    // A key skips each splash picture: both are gone long before their 3 s each.
    ASSERT_NE(gMainWindow->splash, nullptr);
    int frames = 0;
    while (gMainWindow->splash && frames < 400) {
        if (frames % 10 == 0)
            folders.app->queueKey(KPlatformEventKind::KeyDown, SDL_SCANCODE_SPACE);
        gMainWindow->Frame();
        frames++;
    }
    EXPECT_EQ(gMainWindow->splash, nullptr);
    EXPECT_LT(frames, 250);

    // Loading ends in the main menu, with the cursor and the menu music.
    ASSERT_NE(gMainWindow->loading, nullptr);
    FramesUntil([&] { return gMainWindow->menu != nullptr; }, 5000);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(gMainWindow->loading, nullptr);
    ASSERT_NE(Menu()->mainMenu, nullptr);
    EXPECT_TRUE(gMainWindow->IsValidCursor());
    EXPECT_NE(gSound.slots[SOUND_MENU_MUSIC], nullptr);
    EXPECT_EQ(gProfile.GetActiveProfileName(), "Player");
    EXPECT_EQ(gProfile.Mission, 0);
    FramesUntil([] { return false; }, 10);

    // Play on a new profile starts mission 1 after the fade; its clock ticks.
    Click(Menu()->mainMenu->playButton);
    EXPECT_GT(Menu()->startFade, 0);
    frames = FramesUntil([&] { return gMainWindow->game != nullptr; }, 100);
    ASSERT_NE(TheGame(), nullptr);
    EXPECT_GE(frames, 30);
    EXPECT_EQ(gMainWindow->menu, nullptr);
    EXPECT_EQ(gProfile.Mission, 1);
    FramesUntil([] { return false; }, 100);
    const uint64_t ticked = TheGame()->logic->tick;
    EXPECT_GT(ticked, 50u);
    const std::string progress = ProfileFolder();
    EXPECT_NE(TempDir::read(progress + "player.data").find("Mission=1"), std::string::npos);

    // The mission greets the player with a dialog; its answer brings the bar back.
    FramesUntil([&] { return TheGame()->view->dialog != nullptr; }, 200);
    ASSERT_NE(TheGame()->view->dialog, nullptr);
    FramesUntil([] { return false; }, 30); // the dialog fades in
    Click(TheGame()->view->dialog->firstButton);
    auto* bar = static_cast<OGUIBar*>(TheGame()->view->guiBar);
    ASSERT_NE(bar, nullptr);
    FramesUntil([&] { return TheGame()->view->dialog == nullptr && bar->y == -1; }, 200);

    // The bar's main-menu button asks first; Yes saves the mission and the menu returns.
    ASSERT_EQ(bar->y, -1) << "the bar has slid in";
    Click(bar->mainMenuButton);
    ODialog* question = TheGame()->view->dialog;
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(TheGame()->logic->IsPaused());
    FramesUntil([] { return false; }, 10);
    Click(question->firstButton);
    EXPECT_EQ(gMainWindow->game, nullptr);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(progress + "mission.save"));
    FramesUntil([] { return false; }, 5);

    // Resume goes on from the save: the clock carries on from where it stood.
    Click(Menu()->mainMenu->playButton);
    ASSERT_NE(Menu()->playMenu, nullptr);
    FramesUntil([] { return false; }, 2);
    Click(Menu()->playMenu->resumeButton);
    FramesUntil([&] { return gMainWindow->game != nullptr; }, 100);
    ASSERT_NE(TheGame(), nullptr);
    EXPECT_GE(TheGame()->logic->tick, ticked);
    FramesUntil([] { return false; }, 20);
    EXPECT_GT(TheGame()->logic->tick, ticked);
}

TEST_F(GameFlowTest, ContinuingWithoutAUsableSaveStartsTheMissionAnewWithItsAmbientLoop) {
    ToTheMenu();
    ASSERT_NE(Menu(), nullptr);
    gProfile.Mission = 1;
    for (const char* save : {"", "Drosket_Games_Ltd._-_version:_2008_11_05_2117\n1\ngarbage\n"}) {
        SCOPED_TRACE(save);
        std::filesystem::remove(ProfileFolder() + "mission.save");
        if (*save)
            folders.WritePrefs(Format("profiles/%02d/mission.save", gProfile.Profiles[0].dirNum),
                               save);
        sound.recorder.playing.clear();
        gMainWindow->CallGismo(MSG_START_GAME, 1);
        ASSERT_NE(TheGame(), nullptr);
        EXPECT_EQ(gMainWindow->menu, nullptr);
        EXPECT_EQ(TheGame()->logic->tick, 0u) << "a fresh game";
        EXPECT_EQ(gProfile.Mission, 1);
        KSound* ambient = gSound.slots[SOUND_AMBI_ISLAND];
        ASSERT_NE(ambient, nullptr);
        EXPECT_TRUE(sound.recorder.playing.count(ambient));
        FramesUntil([] { return false; }, 20);
        EXPECT_GT(TheGame()->logic->tick, 0u);
    }
}

TEST_F(GameFlowTest, AnEndedMissionLeadsThroughTheProgressScreenIntoTheNextAndBackToTheMenu) {
    ToTheMenu();
    ASSERT_NE(Menu(), nullptr);
    Click(Menu()->mainMenu->playButton);
    FramesUntil([&] { return gMainWindow->game != nullptr; }, 100);
    ASSERT_NE(TheGame(), nullptr);
    ASSERT_EQ(gProfile.Mission, 1);
    FramesUntil([] { return false; }, 20);
    // A save of this mission exists; the next mission must not continue it.
    TheGame()->SaveMissionDuring();
    const std::string progress = ProfileFolder();

    // The script ends the mission: the progress screen replaces the game.
    struct Ending {
        int mission;
        unsigned palaces;
    };
    auto endMission = [&](const Ending& ending) {
        SCOPED_TRACE(ending.mission);
        ASSERT_TRUE(gLuaFrame && gLuaFrame->state->Run("_EndMission()"));
        gMainWindow->Frame();
        EXPECT_EQ(gMainWindow->game, nullptr);
        auto* screen = dynamic_cast<OPalaces*>(gMainWindow->palaces);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(gProfile.Mission, ending.mission + 1);
        for (unsigned k = 0; k < unsigned(OPalaces::PALACES); k++)
            EXPECT_EQ(screen->palaces[k].parent == screen, k < ending.palaces) << k;
        EXPECT_EQ(screen->nextButton.parent, screen);
        FramesUntil([] { return false; }, 10);
    };
    endMission({1, 1});

    // Next: mission 2 anew, its own world, its start written down.
    Click(static_cast<OPalaces*>(gMainWindow->palaces)->nextButton);
    EXPECT_EQ(gMainWindow->palaces, nullptr);
    ASSERT_NE(TheGame(), nullptr);
    EXPECT_EQ(gProfile.Mission, 2);
    EXPECT_EQ(TheGame()->logic->tick, 0u) << "not continued from the save of mission 1";
    OWorld* world = TheGame()->logic->world;
    EXPECT_TRUE(world->GetEntity(world->GetBuildingByScriptName("Wortex")))
        << "mission 2's buildings";
    EXPECT_NE(TempDir::read(progress + "player.data").find("Mission=2"), std::string::npos);
    FramesUntil([] { return false; }, 20);
    EXPECT_GT(TheGame()->logic->tick, 0u);

    // Mission 2 ends too; Menu writes the mission after it and shows the menu.
    endMission({2, 2});
    Click(static_cast<OPalaces*>(gMainWindow->palaces)->menuButton);
    EXPECT_EQ(gMainWindow->palaces, nullptr);
    EXPECT_EQ(gMainWindow->game, nullptr);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(TempDir::read(progress + "player.data"), "[PlayerData]\n\nMission=3\n\n");
    FramesUntil([] { return false; }, 5);
    EXPECT_NE(Menu(), nullptr);
}

// A progress file cut short on disk: the mission comes back from the save beside it, which Play
// then offers to resume, and the file is said in the log.
TEST_F(GameFlowTest, ADamagedProgressFileStillResumesTheSavedMission) {
    ToTheMenu();
    ASSERT_NE(Menu(), nullptr);
    const uint64_t ticked = PlayMissionTwoAndSave();
    ASSERT_GT(ticked, 0u);
    ASSERT_NE(Menu(), nullptr);
    const std::string progress = ProfileFolder() + "player.data";
    ASSERT_EQ(TempDir::read(progress), "[PlayerData]\n\nMission=2\n\n");

    // The next start finds the file cut short.
    folders.WritePrefs(Format("profiles/%02d/player.data", gProfile.Profiles[0].dirNum),
                       "[PlayerData]\n\nMiss");
    LogCapture log;
    gProfile.Mission = 0;
    gProfile.LoadProfiles();
    EXPECT_EQ(gProfile.Mission, 2);
    EXPECT_EQ(log.messagesWith(progress).size(), 1u);

    ASSERT_NO_FATAL_FAILURE(PlayAndResume());
    EXPECT_EQ(gProfile.Mission, 2);
    EXPECT_GE(TheGame()->logic->tick, ticked) << "continued from the save";
    EXPECT_EQ(TempDir::read(progress), "[PlayerData]\n\nMission=2\n\n");
}

// "Bob", made while the disk is full: the list that names him never reached the disk, nor did
// his folder (ext4 makes none without room). Given room, he plays; the game's saves make his
// folder again and bring the list up to date, and the next start lists him, active, with his
// mission, which Play resumes.
TEST_F(GameFlowTest, AProfileMadeOnAFullDiskPlaysSavesAndIsListedAtTheNextStart) {
    ToTheMenu();
    ASSERT_NE(Menu(), nullptr);
    {
        ScopedFullDisk full;
        gProfile.CreateProfile("Bob");
    }
    ASSERT_EQ(gProfile.GetActiveProfileName(), "Bob");
    const std::string folder =
        folders.Prefs(Format("profiles/%02d/", gProfile.Profiles.back().dirNum));
    std::filesystem::remove_all(folder);

    const uint64_t ticked = PlayMissionTwoAndSave();
    ASSERT_GT(ticked, 0u);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(TempDir::read(folder + "player.data"), "[PlayerData]\n\nMission=2\n\n");
    EXPECT_TRUE(std::filesystem::exists(folder + "mission.save"));

    // The next start.
    gProfile.Profiles.clear();
    gProfile.Mission = 0;
    gProfile.LoadProfiles();
    EXPECT_EQ(gProfile.GetActiveProfileName(), "Bob");
    EXPECT_EQ(gProfile.Mission, 2);
    ASSERT_NO_FATAL_FAILURE(PlayAndResume());
    EXPECT_GE(TheGame()->logic->tick, ticked) << "continued from the save";
}

// The close box in the middle of mission 1 ends the game at once and saves the mission with its
// farm, as the main-menu button would have: the next start resumes it where it stood.
TEST_F(GameFlowTest, ClosingTheWindowDuringAMissionSavesItForTheNextStart) {
    ToTheMenu();
    Click(Menu()->mainMenu->playButton);
    FramesUntil([&] { return gMainWindow->game != nullptr; }, 100);
    ASSERT_NE(TheGame(), nullptr);
    // The welcome answered (a quit with it open would save the play kept before it opened), the
    // farm ordered.
    FramesUntil([&] { return TheGame()->view->dialog != nullptr; }, 200);
    ASSERT_NE(TheGame()->view->dialog, nullptr);
    FramesUntil([] { return false; }, 30);
    Click(TheGame()->view->dialog->firstButton);
    FramesUntil([&] { return TheGame()->view->dialog == nullptr; }, 200);
    TheGame()->view->CallGismo(MSG_BUILD_FARM01, 0);
    ASSERT_TRUE(gProfile.Buildings.Farm01Built);
    FramesUntil([] { return false; }, 30);
    const uint64_t ticked = TheGame()->logic->tick;
    const std::string folder = ProfileFolder();
    ASSERT_FALSE(std::filesystem::exists(folder + "mission.save")) << "nothing saved before";
    {
        LogCapture log;
        QuitAndStartAgain(KPlatformEventKind::WindowClose);
        // The next start logs here too: only the quit's line is asked for.
        EXPECT_EQ(log.messagesWith("Quit: the mission is saved in \"" + folder + "\"").size(), 1u);
    }

    gProfile.Buildings.Farm01Built = false;
    ASSERT_NO_FATAL_FAILURE(PlayAndResume());
    EXPECT_TRUE(gProfile.Buildings.Farm01Built);
    EXPECT_GE(TheGame()->logic->tick, ticked) << "continued from the quit's save";
}

// A start on a profile list that cannot be read (a folder, a pipe, a file larger than a list can
// be) plays on a profile held in memory only: a quit in the middle of mission 1 writes nothing,
// and its line in the log says the mission is not saved, and why.
TEST_F(GameFlowTest, AQuitOnProfilesHeldInMemorySaysTheMissionIsNotSaved) {
    const std::string list = folders.Prefs("profile.dat");
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a folder", [&] { std::filesystem::create_directory(list); }},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(list.c_str(), 0644), 0); }},
        {"too large",
         [&] {
             std::ofstream(list) << "[Profile]\n";
             std::filesystem::resize_file(list, KReadCaps::kIniBytes + 1);
         }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        // A new start on the refused list.
        delete gMainWindow;
        gMainWindow = nullptr;
        for (const auto& entry : std::filesystem::directory_iterator(folders.Prefs("")))
            std::filesystem::remove_all(entry.path());
        make();
        gProfile = OProfile();
        gProfile.LoadGlobalIni();
        gProfile.LoadProfiles();
        gProfile.LoadOptions();
        ASSERT_TRUE(gProfile.ProfilesInMemory);
        gMainWindow = new OMainWindow;
        ASSERT_TRUE(gMainWindow->Create());
        ToTheMenu();
        ASSERT_NE(Menu(), nullptr);
        Click(Menu()->mainMenu->playButton);
        FramesUntil([&] { return gMainWindow->game != nullptr; }, 100);
        ASSERT_NE(TheGame(), nullptr);
        FramesUntil([] { return false; }, 60);
        LogCapture log;
        CloseTheWindow();
        EXPECT_EQ(log.messagesWith("Quit in mission 1: the mission is not saved, since the "
                                   "profiles are held in memory only")
                      .size(),
                  1u);
        EXPECT_FALSE(std::filesystem::exists(folders.Prefs("profiles")));
    }
}

// The desktop's quit request on the progress screen saves the mission it has moved on to, as
// its Menu button would: the next start plays mission 2, not the mission just won.
TEST_F(GameFlowTest, AQuitOnTheProgressScreenSavesTheNextMission) {
    ToTheMenu();
    Click(Menu()->mainMenu->playButton);
    FramesUntil([&] { return gMainWindow->game != nullptr; }, 100);
    ASSERT_NE(TheGame(), nullptr);
    FramesUntil([] { return false; }, 20);
    ASSERT_TRUE(gLuaFrame && gLuaFrame->state->Run("_EndMission()"));
    gMainWindow->Frame();
    ASSERT_NE(gMainWindow->palaces, nullptr);
    QuitAndStartAgain(KPlatformEventKind::Quit);
    EXPECT_EQ(TempDir::read(ProfileFolder() + "player.data"), "[PlayerData]\n\nMission=2\n\n");
    gProfile.Mission = 0;
    gProfile.LoadProfiles();
    EXPECT_EQ(gProfile.Mission, 2);
}

// Alice and Bob, Bob playing mission 2 with options of his own: the profile list and every
// profile folder are removed in the middle of the mission. The quit's save writes the list and
// Bob's folder again whole: the next start lists every profile by its name, Bob active, with
// his options and his mission.
TEST_F(GameFlowTest, AListAndFoldersGoneDuringAMissionAreWrittenAgainByTheQuit) {
    ToTheMenu();
    ASSERT_NE(Menu(), nullptr);
    gProfile.CreateProfile("Alice");
    gProfile.CreateProfile("Bob");
    gSound.musicVolume = 30;
    gSound.effectsVolume = 60;
    gProfile.SaveOptions();
    const std::string folder =
        folders.Prefs(Format("profiles/%02d/", gProfile.Profiles.back().dirNum));
    const std::string list = TempDir::read(folders.Prefs("profile.dat"));
    const std::string options = TempDir::read(folder + "options.dat");
    ASSERT_NE(options.find("MusicVolume=30"), std::string::npos);

    gProfile.Mission = 2;
    gMainWindow->CallGismo(MSG_START_GAME, 0);
    ASSERT_NE(TheGame(), nullptr);
    FramesUntil([] { return false; }, 60);
    std::filesystem::remove(folders.Prefs("profile.dat"));
    std::filesystem::remove_all(folders.Prefs("profiles"));
    QuitAndStartAgain(KPlatformEventKind::WindowClose);
    EXPECT_EQ(TempDir::read(folders.Prefs("profile.dat")), list);
    EXPECT_EQ(TempDir::read(folder + "options.dat"), options);
    EXPECT_EQ(TempDir::read(folder + "player.data"), "[PlayerData]\n\nMission=2\n\n");

    gProfile.Profiles.clear();
    gProfile.Mission = 0;
    gProfile.LoadProfiles();
    std::string names;
    for (const OProfile::sProfileData& p : gProfile.Profiles)
        names += p.name + " ";
    EXPECT_EQ(names, "Player Alice Bob ");
    EXPECT_EQ(gProfile.GetActiveProfileName(), "Bob");
    EXPECT_EQ(gProfile.Mission, 2);
}

namespace {

// Whether a start of the game now would find the folder held.
bool HeldForAnotherStart(const std::string& folder) {
    return TryHold(folder) == KFolderHold::InUse;
}

} // namespace

// Mission 2 played on a preferences folder held as the start holds it; in the middle of the
// mission the folder is removed, and another start makes it again, holds it and keeps its files
// there. The close box then writes nothing there (no mission save, script save, progress or
// profile folder): standard error and the log say why, the quit's line too.
TEST_F(GameFlowTest, AQuitWritesNothingInAPreferencesFolderAnotherStartHoldsNow) {
    ASSERT_NO_FATAL_FAILURE(PlayMissionTwoOnAHeldFolderThenRemoveIt());
    const std::string prefs = folders.Prefs("");
    AnotherStart other(prefs, {{"profile.dat", "the other start's list\n"},
                               {"engine.log", "the other start's log\n"}});
    ASSERT_TRUE(other.holds());
    const std::map<std::string, std::string> before = TempDir::readAll(prefs);
    {
        LogCapture log;
        testing::internal::CaptureStderr();
        CloseTheWindow();
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(TempDir::readAll(prefs), before);
        EXPECT_EQ(told, HoldLostText(prefs) + "\n");
        EXPECT_EQ(
            log.messagesWith("another start of the game holds the one made in its place").size(),
            1u);
        const std::vector<std::string> quitLines = log.messagesWith("Quit");
        ASSERT_EQ(quitLines.size(), 1u);
        EXPECT_EQ(quitLines[0], "Quit: nothing is saved, since another start of the game holds "
                                "the preferences folder \"" +
                                    prefs + "\" now");
    }
    KMiscTools::releaseFolder();
}

// The same folder removed in the middle of the mission, with no other start: the close box makes
// it again and holds it before it writes anything there, then saves the mission there.
TEST_F(GameFlowTest, AQuitHoldsThePreferencesFolderItMakesAgainBeforeItSavesThere) {
    ASSERT_NO_FATAL_FAILURE(PlayMissionTwoOnAHeldFolderThenRemoveIt());
    const std::string prefs = folders.Prefs("");
    std::vector<std::string> unheld; // the files created while another start could hold the folder
    KAtomicFile::setFaultHook([&](KAtomicFile::Step step, const std::string& path) {
        if (step == KAtomicFile::Step::Open && !HeldForAnotherStart(prefs))
            unheld.push_back(path);
        return false;
    });
    CloseTheWindow();
    KAtomicFile::setFaultHook(nullptr);
    EXPECT_TRUE(unheld.empty()) << unheld.front();
    EXPECT_TRUE(HeldForAnotherStart(prefs));
    for (const char* file : {"profile.dat", "profiles/00/mission.save", "profiles/00/save.lua",
                             "profiles/00/player.data"})
        EXPECT_TRUE(std::filesystem::exists(prefs + file)) << file;
    KMiscTools::releaseFolder();
    EXPECT_FALSE(HeldForAnotherStart(prefs));
}

// The preferences folder, or the profile's, removed during the quit's save: as the mission's save
// begins (another program clears it then), after the quit has written the profile files. The
// quit makes the folder again, holds it and writes the mission's save there with the profile
// files; the next start resumes it. Removed again at every try, the mission cannot be saved: the
// log says so, never that a save is there.
TEST_F(GameFlowTest, AFolderRemovedDuringTheQuitsSaveGetsTheMissionsSaveWhenMadeAgain) {
    const struct {
        const char* removed; // below the preferences folder
        bool everyTry;
    } cases[] = {{"", false}, {"profiles/00", false}, {"", true}, {"profiles/00", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("removed: \"") + c.removed +
                     (c.everyTry ? "\", every try" : "\""));
        ASSERT_NO_FATAL_FAILURE(PlayMissionTwoOnAHeldFolder());
        const std::string prefs = folders.Prefs("");
        const std::string folder = ProfileFolder();
        ASSERT_TRUE(std::filesystem::exists(folder + "player.data"));
        int removals = 0;
        KAtomicFile::setFaultHook([&](KAtomicFile::Step step, const std::string& path) {
            if (step == KAtomicFile::Step::Open && path == folder + "save.lua.tmp" &&
                (c.everyTry || removals == 0)) {
                std::filesystem::remove_all(prefs + c.removed);
                removals++;
            }
            return false;
        });
        const uint64_t ticked = TheGame()->logic->tick;
        LogCapture log;
        CloseTheWindow();
        KAtomicFile::setFaultHook(nullptr);
        EXPECT_GE(removals, 1);
        EXPECT_TRUE(log.messagesWith("the save there is the one before").empty());
        EXPECT_TRUE(HeldForAnotherStart(prefs));
        for (const char* file :
             {"profile.dat", "profiles/00/player.data", "profiles/00/options.dat"})
            EXPECT_TRUE(std::filesystem::exists(prefs + file)) << file;
        if (c.everyTry) {
            EXPECT_FALSE(std::filesystem::exists(folder + "mission.save"));
            EXPECT_EQ(log.messagesWith("the mission is not saved").size(), 1u);
            EXPECT_TRUE(log.messagesWith("Quit: the mission is saved").empty());
        } else {
            const std::string mission = TempDir::read(folder + "mission.save");
            EXPECT_EQ(OMissionSaveFiles::StampIn(mission),
                      OMissionSaveFiles::StampOf(TempDir::read(folder + "save.lua")))
                << "the two files of one save";
            EXPECT_EQ(log.messagesWith("Quit: the mission is saved in \"" + folder + "\"").size(),
                      1u);
        }
        KMiscTools::releaseFolder();
        delete gMainWindow;
        gMainWindow = new OMainWindow;
        ASSERT_TRUE(gMainWindow->Create());
        ToTheMenu();
        if (!c.everyTry) {
            ASSERT_NO_FATAL_FAILURE(PlayAndResume());
            EXPECT_EQ(gProfile.Mission, 2);
            EXPECT_GE(TheGame()->logic->tick, ticked) << "continued from the quit's save";
            gMainWindow->CallGismo(MSG_BACK_TO_MENU, 0);
            FramesUntil([&] { return Menu() != nullptr; }, 100);
        }
    }
}
