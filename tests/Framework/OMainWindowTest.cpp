#include "OMainWindow.h"

#include "Game.h"
#include "GameFolders.h"
#include "KGraphicHeadless.h"
#include "KLoadPool.h"
#include "KMiscTools.h"
#include "KRandom.h"
#include "KReadCaps.h"
#include "KResource.h"
#include "KSound.h"
#include "KWindow.h"
#include "LogCapture.h"
#include "OFHelper.h"
#include "OParticleFrame.h"
#include "OProfile.h"
#include "OSound.h"
#include "OSprite.h"
#include "OStartAlerts.h"
#include "ParticleEffects.h"
#include "PictureFiles.h"
#include "ReadOnlyFolder.h"
#include "RecordingSoundOutput.h"
#include "ScopedFullDisk.h"
#include "ScopedProfile.h"
#include "ZADA.h"
#include "ZADAPictures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the loop did, oldest first: a screen's steps ("splash step", "splash draw" on the render
// step, "splash post"), messages reaching the main window ("window msg 0 0") and screens made
// and deleted.
std::vector<std::string> gLog;
bool gLoadingDone = false;
int gRegistryDeletes = 0;
bool gSaveLoads = true; // what reading the mission save into a new game gives

// A screen that logs its steps; it can end the mission on a given update.
class StepScreen : public OGismo {
public:
    explicit StepScreen(std::string name) : name(std::move(name)) {
        gLog.push_back("new " + this->name);
    }
    ~StepScreen() override { gLog.push_back("delete " + name); }
    void Render() override {
        gLog.push_back(name + (gProfile.RenderThisStep ? " draw" : " step"));
        if (++updates == endMissionOnUpdate)
            gProfile.MissionEnded = true;
    }
    bool PostUpdate() override {
        gLog.push_back(name + " post");
        return OGismo::PostUpdate();
    }

    std::string name;
    int updates = 0;
    int endMissionOnUpdate = -1;
};

class LoggingMainWindow : public OMainWindow {
public:
    bool OnGismoCalling(OGismo* sender, int message, int value) override {
        gLog.push_back("window msg " + std::to_string(message) + " " + std::to_string(value));
        return OMainWindow::OnGismoCalling(sender, message, value);
    }
};

// The loading screen's head start as the main window runs it and hands it on.
class RecordingHeadStart : public OHeadStart {
public:
    ~RecordingHeadStart() override { gLog.push_back("head start deleted"); }
    void Idle(uint32_t budgetMs) override {
        gLog.push_back("head start " + std::to_string(budgetMs));
    }
};
// The head start the last loading screen was made with.
std::unique_ptr<OHeadStart> gHandedHeadStart;
// The splash pictures of the head start's test.
std::vector<std::string> gSplashFiles;

const sScreenHooks kTestScreens{
    []() -> OGismo* { return new StepScreen("splash"); },
    [](std::unique_ptr<OHeadStart> headStart) -> OGismo* {
        gHandedHeadStart = std::move(headStart);
        return new StepScreen("loading");
    },
    [](const OGismo*) { return gLoadingDone; },
    [] { gRegistryDeletes++; },
    []() -> OGismo* { return new StepScreen("palaces"); },
    []() -> OGismo* { return new StepScreen("menu"); },
    []() -> OGismo* { return new StepScreen("game"); },
    [](OGismo*) {
        gLog.push_back("load save");
        return gSaveLoads;
    },
    [](OGismo*) { gLog.push_back("save game"); },
    [] {
        return std::vector<std::string>{"first.jpg", "second.jpg"};
    },
    nullptr,
    [](OGismo*) { gLog.push_back("save game on quit"); },
};

// The fake platform's clock and window under a main window made as the program makes it, with
// the sample pointers and merchant items in the data folder and headless pictures.
class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        gLog.clear();
        gLoadingDone = false;
        gRegistryDeletes = 0;
        gSaveLoads = true;
        ZADA::setHeadlessGraphics(true);
        folders.Generate({"loading", "merchant"});
        savedFullScreen = gProfile.FullScreen;
        gProfile.FullScreen = false;
        OMainWindow::Screens = kTestScreens;
        folders.app->setMilliseconds(1000);
        // The frame pacing spins on the clock for its last 2 ms.
        folders.app->clockStep = 1;
        gMainWindow = window;
        ASSERT_TRUE(window->Create());
        gLog.clear();
    }
    void TearDown() override {
        delete window;
        gMainWindow = nullptr;
        OMainWindow::Screens = {};
        gParticleFrame.ClearRunningParticles();
        gProfile.RenderThisStep = true;
        gProfile.MissionEnded = false;
        gProfile.FullScreen = savedFullScreen;
        ZADA::setHeadlessGraphics(false);
    }

    // One frame after ms milliseconds.
    void FrameAfter(uint32_t ms) {
        folders.app->advanceMilliseconds(ms);
        window->Frame();
    }
    // The log since the last call.
    static std::vector<std::string> Take() {
        std::vector<std::string> log;
        log.swap(gLog);
        return log;
    }
    StepScreen* Splash() { return static_cast<StepScreen*>(window->splash); }
    // The cursor's blits since the last call, as their top-left corners.
    std::vector<pos2> CursorBlits() {
        std::vector<pos2> blits;
        auto* picture = static_cast<KGraphicHeadless*>(
            gDataHandler.sheets[window->cursorSprite->sheet]->picture);
        for (const KDrawCall& call : picture->drawCalls()) {
            if (call.op == "blitAlphaRectF")
                blits.push_back(pos2{call.args[4], call.args[5]});
        }
        picture->clearDrawCalls();
        return blits;
    }

    ScopedGameFolders folders;
    LoggingMainWindow* window = new LoggingMainWindow;
    bool savedFullScreen = true;
};

std::vector<std::string> Steps(int count) {
    std::vector<std::string> log;
    for (int i = 1; i <= count; i++) {
        log.push_back(i == count ? "splash draw" : "splash step");
        log.push_back("splash post");
    }
    return log;
}

} // namespace

static bool operator==(pos2 a, pos2 b) {
    return a.x == b.x && a.y == b.y;
}

TEST_F(MainWindowTest, CreateShowsTheSplashInAVisibleFullLayoutWindowWithoutACursor) {
    EXPECT_TRUE(window->visible);
    EXPECT_EQ(window->width, 800);
    EXPECT_EQ(window->height, 600);
    ASSERT_NE(Splash(), nullptr);
    EXPECT_EQ(Splash()->parent, window);
    EXPECT_FALSE(window->IsValidCursor());
    EXPECT_FALSE(folders.app->cursorShown);
    EXPECT_EQ(folders.app->title, "Velmarra");
    EXPECT_EQ(window->engineWindow->getWindowWidth(), 800);
}

TEST_F(MainWindowTest, FullScreenKeepsTheLayoutsShapeWhenTheProfileAsksForIt) {
    const bool savedAspect = gProfile.AspectRatioCorrection;
    folders.app->desktopWidth = 1280;
    folders.app->desktopHeight = 800;
    auto reopen = [&] {
        delete window;
        window = new LoggingMainWindow;
        gMainWindow = window;
        return window->Create();
    };
    ASSERT_TRUE(reopen());
    // On this desktop the layout kept in shape is 1066 pixels wide from x 107; stretched over
    // the whole desktop, x 107 is the layout's x 66.
    auto layoutXOfDesktopX107 = [&] {
        folders.app->queueMouse(KPlatformEventKind::MouseMove, 107, 400);
        window->Frame();
        return window->mouseX;
    };
    // The options menu's switches, on a windowed game.
    for (bool aspect : {true, false}) {
        gProfile.AspectRatioCorrection = aspect;
        gProfile.FullScreen = true;
        window->SetFixedAspectRatio();
        window->SetFullscreenMode();
        EXPECT_TRUE(folders.app->fullScreen);
        EXPECT_EQ(layoutXOfDesktopX107(), aspect ? 0 : 66) << aspect;
        gProfile.FullScreen = false;
        window->SetFullscreenMode();
        EXPECT_FALSE(folders.app->fullScreen);
    }

    // A game that starts in full screen.
    gProfile.AspectRatioCorrection = true;
    gProfile.FullScreen = true;
    ASSERT_TRUE(reopen());
    EXPECT_TRUE(folders.app->fullScreen);
    EXPECT_EQ(layoutXOfDesktopX107(), 0);
    gProfile.AspectRatioCorrection = savedAspect;
}

TEST_F(MainWindowTest, StepsFollowTheFrameTimeAndOnlyTheLastStepDraws) {
    window->Frame();
    EXPECT_EQ(Take(), Steps(1)) << "the first frame";
    EXPECT_EQ(folders.app->swaps, 1);

    struct Case {
        uint32_t ms;
        int steps;
    };
    for (Case c : {Case{39, 1}, Case{40, 2}, Case{99, 4}, Case{100, 5}, Case{250, 5}, Case{0, 1}}) {
        FrameAfter(c.ms);
        EXPECT_EQ(Take(), Steps(c.steps)) << c.ms << " ms";
    }
    EXPECT_EQ(folders.app->swaps, 7) << "one presentation per frame";
}

TEST_F(MainWindowTest, FrameTimeIsRightAcrossTheClockWrap) {
    folders.app->setMilliseconds(0xFFFFFFFFull - 9);
    window->Frame();
    Take();
    FrameAfter(40);
    EXPECT_EQ(KMiscTools::getMilliseconds(), 30u);
    EXPECT_EQ(Take(), Steps(2));
}

TEST_F(MainWindowTest, FramesArePacedTo20MsApart) {
    window->Frame();
    const uint32_t first = KMiscTools::getMilliseconds();
    window->Frame();
    const uint32_t gap = KMiscTools::getMilliseconds() - first;
    EXPECT_GE(gap, 20u);
    EXPECT_LT(gap, 22u);
}

TEST_F(MainWindowTest, EveryStepAdvancesTheMusicFadeAndTheMouseTrailUntilTheMissionEnds) {
    WriteEffect(folders.root, "endless", kEndlessEffect);
    ScopedSoundRecorder out(gSound);
    KSound music;
    gSound.musicVolume = 100;
    gSound.PlayStream(&music, true);
    out->calls.clear();
    window->MouseTrailParticle =
        gParticleFrame.StartParticle(unsigned(gParticleFrame.LoadParticlePrototype("endless")),
                                     pos2{}, PARTICLE_GROUP_MOUSE_TRAIL);
    const OParticle* trail = gParticleFrame.GetParticle(window->MouseTrailParticle);
    ASSERT_NE(trail, nullptr);
    window->mouseX = 120;
    window->mouseY = 80;

    window->Frame();
    FrameAfter(60);
    auto volumes = [&] {
        std::vector<int> v;
        for (const sSoundCall& call : out->Calls("SetVolume"))
            v.push_back(call.volume);
        out->calls.clear();
        return v;
    };
    EXPECT_EQ(volumes(), (std::vector<int>{1, 2, 3, 4})) << "one fade step per logic step";
    EXPECT_EQ(trail->x, 120);
    EXPECT_EQ(trail->y, 80);
    EXPECT_NEAR(trail->time, 4 * OParticle::STEP, 1e-5);

    // The step that ends the mission leaves the music and the pointer alone.
    Splash()->endMissionOnUpdate = Splash()->updates + 2;
    window->mouseX = 300;
    FrameAfter(100);
    EXPECT_EQ(volumes(), (std::vector<int>{5}));
    EXPECT_EQ(trail->x, 300);
    EXPECT_NEAR(trail->time, 5 * OParticle::STEP, 1e-5);

    // The frame in which a game is about to start draws no pointer but the music moves on.
    window->PendingStartGame = true;
    FrameAfter(40);
    EXPECT_EQ(volumes(), (std::vector<int>{6, 7}));
    EXPECT_NEAR(trail->time, 5 * OParticle::STEP, 1e-5);

    gSound.StopStream(&music, false);
    gParticleFrame.KillParticle(window->MouseTrailParticle);
}

TEST_F(MainWindowTest, PresentingTheFrameHandsEventsToTheTreeAndWaitsWhileInTheBackground) {
    window->Frame();
    window->SetCursor(CURSOR_NORMAL);
    folders.app->queueMouse(KPlatformEventKind::MouseMove, 150, 90);
    FrameAfter(20);
    EXPECT_EQ(window->mouseX, 150);
    EXPECT_EQ(window->mouseY, 90);
    FrameAfter(20);
    // The move arrives after the steps of the frame that presents it.
    EXPECT_EQ(CursorBlits(), (std::vector<pos2>{{0, 0}, {150, 90}}));

    // In the background the frame keeps taking events until the window is active again.
    KPlatformEvent focus;
    focus.kind = KPlatformEventKind::FocusLost;
    folders.app->queue(focus);
    for (int move = 1; move <= 3; move++)
        folders.app->queueMouse(KPlatformEventKind::MouseMove, 10 * move, 10);
    focus.kind = KPlatformEventKind::FocusGained;
    folders.app->queue(focus);
    Take();
    FrameAfter(100);
    EXPECT_TRUE(folders.app->events.empty());
    EXPECT_TRUE(folders.app->focused);
    EXPECT_EQ(window->mouseX, 30);
    EXPECT_EQ(Take().size(), 10u) << "five steps, one frame";
}

TEST_F(MainWindowTest, TheCursorIsDrawnOnceAFrameCentredOrByItsCorner) {
    window->Frame();
    window->mouseX = 100;
    window->mouseY = 50;
    window->SetCursor(CURSOR_WAIT);
    FrameAfter(60);
    EXPECT_EQ(CursorBlits(), (std::vector<pos2>{{84, 34}})) << "32 x 32, centred";

    window->SetCursor(CURSOR_NORMAL);
    FrameAfter(100);
    EXPECT_EQ(CursorBlits(), (std::vector<pos2>{{100, 50}}));
}

TEST_F(MainWindowTest, APendingGameStartHidesThePointerAndStartsAfterTheFrame) {
    // The continued game loads its island's ambient loop: recorded, and deleted afterwards.
    ScopedSoundRecorder sound{gSound};
    window->Frame();
    window->SetCursor(CURSOR_NORMAL);
    window->PendingStartGame = true;
    window->PendingStartMode = 1;
    Take();
    FrameAfter(40);
    EXPECT_TRUE(CursorBlits().empty());
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"splash step", "splash post", "splash draw", "splash post",
                                        "window msg 11 1", "new game", "load save"}));
    EXPECT_FALSE(window->PendingStartGame);
    EXPECT_EQ(window->mouseX, 900);
    EXPECT_EQ(window->mouseY, 700);

    FrameAfter(20);
    EXPECT_EQ(CursorBlits(), (std::vector<pos2>{{900, 700}}));
}

TEST_F(MainWindowTest, AnEndedMissionEndsTheFrameStepsButTheFrameIsPresented) {
    WriteEffect(folders.root, "endless", kEndlessEffect);
    window->Frame();
    window->SetCursor(CURSOR_NORMAL);
    window->StartScriptParticle("endless", pos2{});
    ASSERT_NE(window->scriptParticle, -1);
    Splash()->endMissionOnUpdate = Splash()->updates + 2;
    Take();
    const int swaps = folders.app->swaps;
    FrameAfter(100);
    EXPECT_EQ(Take(), (std::vector<std::string>{"splash step", "splash post", "splash step",
                                                "splash post", "new palaces"}));
    EXPECT_TRUE(CursorBlits().empty());
    EXPECT_EQ(folders.app->swaps, swaps + 1);
    EXPECT_FALSE(gProfile.MissionEnded);
    EXPECT_EQ(window->scriptParticle, -1);
}

TEST_F(MainWindowTest, AnEndedMissionReplacesTheGameAndAnyProgressScreenByANewOne) {
    window->Frame();
    window->game = new StepScreen("game");
    window->game->Create(window);
    window->palaces = new StepScreen("old palaces");
    window->palaces->Create(window);
    static_cast<StepScreen*>(window->game)->endMissionOnUpdate = 1;
    Take();
    FrameAfter(60);
    // The step that ended the mission was the frame's last; the screens change after it.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"splash step", "game step", "old palaces step",
                                        "splash post", "game post", "old palaces post",
                                        "delete game", "delete old palaces", "new palaces"}));
    EXPECT_FALSE(gProfile.MissionEnded);
    EXPECT_EQ(window->game, nullptr);
    ASSERT_NE(window->palaces, nullptr);
    EXPECT_EQ(window->palaces->parent, window);
    EXPECT_EQ(window->palaces->x, 0);
    EXPECT_EQ(window->palaces->width, 800);
    EXPECT_EQ(window->palaces->height, 600);

    FrameAfter(20);
    EXPECT_EQ(Take(), (std::vector<std::string>{"splash draw", "palaces draw", "splash post",
                                                "palaces post"}));
}

TEST_F(MainWindowTest, AStoppedScriptParticleIsKilled100StepsLater) {
    WriteEffect(folders.root, "endless", kEndlessEffect);
    window->StopScriptParticle(); // none running: nothing happens
    EXPECT_EQ(window->scriptParticleCountdown, -1);

    window->StartScriptParticle("endless", pos2{10, 20});
    const int first = window->scriptParticle;
    window->StartScriptParticle("ENDLESS", pos2{30, 40});
    ASSERT_NE(window->scriptParticle, -1);
    EXPECT_EQ(gParticleFrame.GetParticle(first), nullptr) << "the first one is killed";
    const OParticle* particle = gParticleFrame.GetParticle(window->scriptParticle);
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->group, PARTICLE_GROUP_BUTTONS);
    EXPECT_EQ(particle->x, 30);

    window->Frame();
    window->StopScriptParticle();
    EXPECT_FALSE(particle->emitting);
    for (int frame = 0; frame < 19; frame++)
        FrameAfter(100); // 95 steps
    FrameAfter(80);      // 99
    ASSERT_NE(window->scriptParticle, -1);
    EXPECT_GT(particle->time, 1.9f) << "it kept running while its particles faded";
    FrameAfter(20);
    EXPECT_EQ(window->scriptParticle, -1);
    EXPECT_EQ(window->scriptParticleCountdown, -1);
}

TEST_F(MainWindowTest, SetCursorMakesEachCursorOfTheTable) {
    struct Case {
        int cursor;
        bool drawn;
        float width;
        pos2 offset;
    };
    const Case cases[] = {
        {0, false, 0, {}},          {1, true, 24, {}},          {2, true, 24, {}},
        {3, true, 48, {-24, -24}},  {8, true, 48, {-24, -24}},  {9, true, 48, {-24, -24}},
        {13, true, 48, {-24, -24}}, {14, true, 32, {-16, -16}}, {15, false, 0, {}},
        {-1, false, 0, {}},
    };
    for (const Case& c : cases) {
        window->SetCursor(eCursorSprite(c.cursor));
        ASSERT_EQ(window->IsValidCursor(), c.drawn) << c.cursor;
        if (c.drawn) {
            EXPECT_TRUE(window->cursorSprite->IsValid()) << c.cursor;
            EXPECT_EQ(window->cursorSprite->GetWidth(), c.width) << c.cursor;
        }
        EXPECT_EQ(window->cursorOffset, c.offset) << c.cursor;
    }
    EXPECT_EQ(gDataHandler.sheets.live, 0) << "every replaced cursor gave its picture back";
}

TEST_F(MainWindowTest, TheCursorShownAlreadyIsNotReadAgainUnlessItsPictureIsMissing) {
    window->SetCursor(CURSOR_NORMAL);
    ASSERT_TRUE(window->cursorSprite->IsValid());
    std::filesystem::rename(folders.Data("models/gui/mouse/cursor.png"),
                            folders.Data("models/gui/mouse/cursor.png.away"));
    window->SetCursor(CURSOR_NORMAL);
    EXPECT_TRUE(window->cursorSprite->IsValid()) << "kept, not read again";
    // Another cursor and back: read again, and now missing.
    window->SetCursor(CURSOR_WAIT);
    window->SetCursor(CURSOR_NORMAL);
    ASSERT_TRUE(window->IsValidCursor());
    EXPECT_FALSE(window->cursorSprite->IsValid());
    // A cursor whose picture was missing is tried again.
    std::filesystem::rename(folders.Data("models/gui/mouse/cursor.png.away"),
                            folders.Data("models/gui/mouse/cursor.png"));
    window->SetCursor(CURSOR_NORMAL);
    EXPECT_TRUE(window->cursorSprite->IsValid());
    window->SetCursor(CURSOR_NONE);
    EXPECT_FALSE(window->IsValidCursor());
}

TEST_F(MainWindowTest, ItemCursorsWithoutTheirIniAreSeparatePictures) {
    std::filesystem::remove(folders.Data("models/gui/merchant/_glyphs.ini"));
    std::filesystem::copy_file(folders.Data("models/gui/mouse/cursor_wait.png"),
                               folders.Data("models/gui/merchant/merchitem_orb_02_normal.png"));
    window->SetCursor(eCursorSprite(CURSOR_ORB_01 + 1));
    EXPECT_TRUE(window->cursorSprite->IsValid());
    EXPECT_EQ(window->cursorOffset, (pos2{-16, -16}));

    // A missing picture still makes a cursor object, which draws nothing.
    window->SetCursor(CURSOR_POTION_01);
    EXPECT_TRUE(window->IsValidCursor());
    EXPECT_FALSE(window->cursorSprite->IsValid());
}

TEST_F(MainWindowTest, TheSplashsEndBringsTheLoadingScreenWhoseDoneFlagIsPolled) {
    Splash()->CallGismo(MSG_SPLASH_DONE, 0);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"window msg 96 0", "delete splash", "new loading"}));
    EXPECT_EQ(window->splash, nullptr);
    ASSERT_NE(window->loading, nullptr);
    EXPECT_EQ(window->loading->parent, window);

    window->Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"loading draw", "loading post"}));
    EXPECT_FALSE(window->IsValidCursor());
    gLoadingDone = true;
    FrameAfter(20);
    // After the frame the menu host takes over, with the cursor.
    EXPECT_EQ(Take(), (std::vector<std::string>{"loading draw", "loading post", "window msg 0 0",
                                                "delete loading", "new menu"}));
    EXPECT_EQ(window->loading, nullptr);
    ASSERT_NE(window->menu, nullptr);
    EXPECT_EQ(window->menu->parent, window);
    EXPECT_TRUE(window->IsValidCursor());
}

TEST_F(MainWindowTest, TheSplashsPicturesAreReadAheadUntilTheSplashIsDone) {
    // From before the window was made: the pool is there, with both pictures asked for.
    KLoadPool* ahead = KLoadPool::current();
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(ahead->counts().added, 2u);
    Splash()->CallGismo(MSG_SPLASH_DONE, 0);
    EXPECT_EQ(KLoadPool::current(), nullptr) << "gone before the loading screen reads ahead";
    // A window deleted during the splash stops the worker with it.
    auto* second = new LoggingMainWindow;
    gMainWindow = second;
    ASSERT_TRUE(second->Create());
    EXPECT_NE(KLoadPool::current(), nullptr);
    delete second;
    gMainWindow = window;
    EXPECT_EQ(KLoadPool::current(), nullptr);
}

TEST_F(MainWindowTest, TheLoadingScreensHeadStartRunsAfterSplashFramesAndGoesToTheLoadingScreen) {
    const std::string idle = "head start " + std::to_string(OMainWindow::HEAD_START_MS);
    // The first window's splash pool goes: the windows made here read their splash ahead.
    Splash()->CallGismo(MSG_SPLASH_DONE, 0);
    struct Case {
        const char* what;
        bool splashPictures; // read ahead and never taken by this splash
        size_t idles;        // after three frames
    };
    for (const Case& c :
         {Case{"no splash pictures", false, 3}, Case{"splash pictures not yet taken", true, 0}}) {
        SCOPED_TRACE(c.what);
        OMainWindow::Screens = kTestScreens;
        OMainWindow::Screens.NewLoadingHeadStart = []() -> std::unique_ptr<OHeadStart> {
            return std::make_unique<RecordingHeadStart>();
        };
        // Pictures that decode: the workers are done with them, but this splash never takes
        // them.
        gSplashFiles = {
            folders.root.write("splash/a.jpg", encodeJPEG(solidPicture(8, 8, 9, 9, 9, 255))),
            folders.root.write("splash/b.jpg", encodeJPEG(solidPicture(8, 8, 9, 9, 9, 255)))};
        OMainWindow::Screens.SplashPictures = [] { return gSplashFiles; };
        if (!c.splashPictures)
            OMainWindow::Screens.SplashPictures = nullptr;
        auto* second = new LoggingMainWindow;
        gMainWindow = second;
        ASSERT_TRUE(second->Create());
        Take();
        for (int i = 0; i < 3; i++) {
            folders.app->advanceMilliseconds(20);
            second->Frame();
        }
        const std::vector<std::string> log = Take();
        EXPECT_EQ(size_t(std::count(log.begin(), log.end(), idle)), c.idles);
        if (c.idles > 0) {
            EXPECT_EQ(log.back(), idle) << "after the frame";
        }
        // The loading screen is handed the head start; none runs after the splash.
        second->splash->CallGismo(MSG_SPLASH_DONE, 0);
        EXPECT_NE(gHandedHeadStart, nullptr);
        folders.app->advanceMilliseconds(20);
        second->Frame();
        EXPECT_EQ(std::count(gLog.begin(), gLog.end(), idle), 0);
        gHandedHeadStart.reset();
        delete second;
        Take();
    }
    // A window deleted during the splash deletes the head start with it.
    auto* third = new LoggingMainWindow;
    gMainWindow = third;
    ASSERT_TRUE(third->Create());
    third->Frame();
    Take();
    delete third;
    const std::vector<std::string> log = Take();
    EXPECT_NE(std::find(log.begin(), log.end(), "head start deleted"), log.end());
    gMainWindow = window;
    OMainWindow::Screens = kTestScreens;
}

namespace {

// The screen switches that start a game and go back to the menu, with the music, the ambient
// loop and the menu music in their slots and the sound manager's work recorded.
class ScreenSwitchTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Made here and left in their slots: the recorder deletes them when it goes.
        gSound.slots[SOUND_MENU_MUSIC] = menuMusic = new KSound;
        gSound.slots[SOUND_KINGDOM_MUSIC] = kingdomMusic = new KSound;
        NewAmbient();
        WriteEffect(folders.root, "endless", kEndlessEffect);
        savedProfile = gProfile;
        gProfile.Profiles = {{"Tester", 0}};
        gProfile.ActiveProfile = 0;
        gProfile.Mission = 3;
        std::filesystem::create_directories(folders.Prefs("profiles/00"));
    }
    void TearDown() override {
        gProfile = savedProfile;
        MainWindowTest::TearDown();
    }
    // A new ambient loop in its slot, the one before deleted.
    void NewAmbient() {
        delete gSound.slots[SOUND_AMBI_ISLAND];
        gSound.slots[SOUND_AMBI_ISLAND] = ambient = new KSound;
    }
    // Makes the screen a main-window screen of that name.
    void Give(OGismo*& screen, const char* name) {
        screen = new StepScreen(name);
        screen->Create(window);
        Take();
    }

    ScopedSoundRecorder recorder{gSound};
    KSound* menuMusic = nullptr;
    KSound* kingdomMusic = nullptr;
    KSound* ambient = nullptr;
    OProfile savedProfile;
};

} // namespace

TEST_F(ScreenSwitchTest, StartingAGameReplacesTheMenuOrProgressScreen) {
    struct Case {
        const char* name;
        const char* from; // the screen before: "menu" or "palaces"
        int mode;
        bool saveLoads;
        bool ambientPlaying;
        std::vector<std::string> log;
        bool ambientStarted;
    } cases[] = {
        {"restart from the menu",
         "menu",
         0,
         true,
         false,
         {"window msg 11 0", "delete menu", "new game"},
         false},
        {"next mission",
         "palaces",
         0,
         true,
         false,
         {"window msg 11 0", "delete palaces", "new game"},
         false},
        {"continue",
         "menu",
         1,
         true,
         false,
         {"window msg 11 1", "delete menu", "new game", "load save"},
         true},
        {"continue, the save refused",
         "menu",
         1,
         false,
         false,
         {"window msg 11 1", "delete menu", "new game", "load save", "delete game", "new game"},
         true},
        {"continue, the ambient loop playing",
         "menu",
         1,
         true,
         true,
         {"window msg 11 1", "delete menu", "new game", "load save"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete window->game;
        window->game = nullptr;
        NewAmbient();
        Give(std::string(c.from) == "menu" ? window->menu : window->palaces, c.from);
        recorder->calls.clear();
        recorder->playing.clear();
        if (c.ambientPlaying)
            recorder->playing.insert(ambient);
        gSaveLoads = c.saveLoads;
        window->StartScriptParticle("endless", pos2{});
        window->CallGismo(MSG_START_GAME, c.mode);

        EXPECT_EQ(Take(), c.log);
        EXPECT_EQ(window->menu, nullptr);
        EXPECT_EQ(window->palaces, nullptr);
        ASSERT_NE(window->game, nullptr);
        EXPECT_EQ(window->game->parent, window);
        EXPECT_EQ(window->scriptParticle, -1);
        // The kingdom music fades in after the menu music has faded out.
        EXPECT_EQ(gSound.fadeInStream, kingdomMusic);
        EXPECT_EQ(gSound.fadeOutStream, menuMusic);
        KSound* loop = gSound.slots[SOUND_AMBI_ISLAND];
        const std::vector<sSoundCall> loads = recorder->Calls("LoadSample");
        ASSERT_EQ(loads.size(), c.ambientStarted ? 1u : 0u);
        if (c.ambientStarted) {
            EXPECT_TRUE(loads[0].loop);
            EXPECT_NE(loads[0].path.find("ambi_island_03.wav"), std::string::npos)
                << "mission 3's island";
            EXPECT_TRUE(recorder->playing.count(loop));
        }
    }
}

TEST_F(ScreenSwitchTest, BackToTheMenuSavesTheMissionFromAGame) {
    Give(window->game, "game");
    window->StartScriptParticle("endless", pos2{});
    recorder->playing.insert(ambient);
    window->game->CallGismo(MSG_BACK_TO_MENU, 0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"window msg 57 0", "save game", "delete game",
                                                "new menu"}));
    EXPECT_EQ(window->game, nullptr);
    ASSERT_NE(window->menu, nullptr);
    EXPECT_EQ(window->scriptParticle, -1);
    EXPECT_EQ(gSound.fadeOutStream, kingdomMusic);
    EXPECT_EQ(gSound.fadeInStream, menuMusic);
    EXPECT_FALSE(recorder->playing.count(ambient));
    EXPECT_FALSE(std::filesystem::exists(folders.Prefs("profiles/00/player.data")));
}

TEST_F(ScreenSwitchTest, BackToTheMenuFromTheProgressScreenWritesTheProgress) {
    Give(window->palaces, "palaces");
    gProfile.Mission = 4; // the progress screen has moved on
    window->palaces->CallGismo(MSG_BACK_TO_MENU, 0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"window msg 57 0", "delete palaces", "new menu"}));
    EXPECT_EQ(TempDir::read(folders.Prefs("profiles/00/player.data")),
              "[PlayerData]\n\nMission=4\n\n");
    EXPECT_EQ(window->palaces, nullptr);
    EXPECT_NE(window->menu, nullptr);
}

// The close box and the desktop's quit request end the game at once; what the player made is
// saved on the way out: the running game's mission (the game decides what it can save whole, and
// says so in the log) with the progress file naming it, or the progress screen's next mission.
// The menu holds nothing unwritten. Each quit says in one log line what it saved, or what it
// could not save: the progress screen's line only where the progress screen stands, "saved"
// only when the file was written.
TEST_F(ScreenSwitchTest, AQuitSavesTheMissionOrTheProgressAndSaysWhat) {
    enum Kind { Plain, NoHook, FullDisk, NoProfile };
    struct Case {
        const char* screen;
        Kind kind;
        int mission;
        std::vector<std::string> log;
        const char* progress; // null: no "player.data" written
        const char* said;     // the engine log's line; null: the game's hook says it
    } cases[] = {
        {"game", Plain, 3, {"save game on quit"}, "[PlayerData]\n\nMission=3\n\n", nullptr},
        {"palaces",
         Plain,
         4,
         {},
         "[PlayerData]\n\nMission=4\n\n",
         "Quit on the progress screen: the next mission, 4, is saved in \""},
        {"menu",
         Plain,
         3,
         {},
         nullptr,
         "Quit: no mission is running, so there is nothing more to save"},
        {"game",
         NoHook,
         3,
         {},
         "[PlayerData]\n\nMission=3\n\n",
         "Quit in mission 3, whose save no hook writes: its progress is saved in \""},
        {"palaces",
         FullDisk,
         4,
         {},
         nullptr,
         "Quit on the progress screen: the next mission, 4, could not be saved in \""},
        {"palaces",
         NoProfile,
         4,
         {},
         nullptr,
         "Quit on the progress screen: the next mission, 4, is not saved: no profile's folder "
         "is in use"},
    };
    const std::string progress = folders.Prefs("profiles/00/player.data");
    // The profile list is on disk, as in a game that has started: a quit has no list to make
    // again.
    gProfile.SaveProfiles();
    const OProfile started = gProfile;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + std::to_string(c.kind));
        std::filesystem::remove(progress);
        const std::string screen = c.screen;
        Give(screen == "game"      ? window->game
             : screen == "palaces" ? window->palaces
                                   : window->menu,
             c.screen);
        gProfile = started;
        gProfile.Mission = c.mission;
        if (c.kind == NoHook)
            OMainWindow::Screens.SaveMissionOnQuit = nullptr;
        if (c.kind == NoProfile)
            gProfile.ActiveProfile = -1;
        LogCapture engineLog;
        {
            std::unique_ptr<ScopedFullDisk> full;
            if (c.kind == FullDisk)
                full = std::make_unique<ScopedFullDisk>();
            window->SaveOnQuit();
        }
        OMainWindow::Screens = kTestScreens;
        EXPECT_EQ(Take(), c.log);
        EXPECT_EQ(engineLog.messagesWith("Quit").size(), c.said ? 1u : 0u);
        if (c.said) {
            EXPECT_EQ(engineLog.messagesWith(c.said).size(), 1u);
        }
        if (c.kind == Plain) {
            EXPECT_EQ(engineLog.messages().size(), c.said ? 1u : 0u);
        }
        if (c.progress)
            EXPECT_EQ(TempDir::read(progress), c.progress);
        else
            EXPECT_FALSE(std::filesystem::exists(progress));
        for (OGismo** shown : {&window->game, &window->palaces, &window->menu}) {
            delete *shown;
            *shown = nullptr;
        }
        Take();
    }
}

// A lost display ends the game from inside the call that found it, writing what the end of the
// loop writes, through the same function: here the running game's mission with the progress
// naming it, and the profile list, gone while the game ran, written again.
TEST_F(ScreenSwitchTest, ALostDisplaySavesTheRunningMissionAsAQuitDoes) {
    const std::string list = folders.Prefs("profile.dat");
    delete window->splash;
    window->splash = nullptr;
    for (const bool lost : {true, false}) {
        SCOPED_TRACE(lost ? "the display lost" : "the loop ended by the close box");
        std::filesystem::remove(folders.Prefs("profiles/00/player.data"));
        gProfile.SaveProfiles();
        const std::string listed = TempDir::read(list);
        ASSERT_NE(listed.find("Name00=Tester"), std::string::npos);
        std::filesystem::remove(list);
        Give(window->game, "game");
        LogCapture engineLog;
        if (lost) {
            folders.app->loseDisplay("the X server has ended");
            EXPECT_TRUE(folders.app->ended);
            EXPECT_TRUE(window->engineWindow->isQuit());
            EXPECT_EQ(Take(), (std::vector<std::string>{"save game on quit"}));
        } else {
            KPlatformEvent close;
            close.kind = KPlatformEventKind::WindowClose;
            folders.app->queue(close);
            window->Loop();
            EXPECT_EQ(Take(),
                      (std::vector<std::string>{"game draw", "game post", "save game on quit"}));
        }
        EXPECT_EQ(TempDir::read(folders.Prefs("profiles/00/player.data")),
                  "[PlayerData]\n\nMission=3\n\n");
        EXPECT_EQ(TempDir::read(list), listed);
        EXPECT_EQ(engineLog.messagesWith("was not there; written again with the 1 profiles").size(),
                  1u);
        delete window->game;
        window->game = nullptr;
        Take();
    }
}

TEST_F(ScreenSwitchTest, TheLoopEndedByTheCloseBoxSavesTheRunningMission) {
    delete window->splash;
    window->splash = nullptr;
    Give(window->game, "game");
    KPlatformEvent close;
    close.kind = KPlatformEventKind::WindowClose;
    folders.app->queue(close);
    window->Loop();
    EXPECT_EQ(Take(), (std::vector<std::string>{"game draw", "game post", "save game on quit"}));
    EXPECT_EQ(TempDir::read(folders.Prefs("profiles/00/player.data")),
              "[PlayerData]\n\nMission=3\n\n");
}

TEST_F(MainWindowTest, TheWindowsCloseRequestEndsTheLoopAfterTheFrame) {
    KPlatformEvent close;
    close.kind = KPlatformEventKind::WindowClose;
    folders.app->queue(close);
    window->Loop();
    EXPECT_TRUE(window->engineWindow->isQuit());
    EXPECT_EQ(Take(), Steps(1));
}

TEST_F(MainWindowTest, TheQuitMessageEndsTheLoopAfterTheFrame) {
    Splash()->CallGismo(MSG_QUIT, 0);
    EXPECT_TRUE(window->engineWindow->isQuit());
    window->Loop();
    EXPECT_EQ(Take(), (std::vector<std::string>{"window msg 7 0", "splash draw", "splash post"}));
}

TEST(MainWindow, TheQuitMessageBeforeTheEngineWindowIsTakenAndIgnored) {
    OMainWindow window;
    EXPECT_TRUE(window.OnGismoCalling(&window, MSG_QUIT, 0));
    EXPECT_EQ(window.engineWindow, nullptr);
}

TEST_F(MainWindowTest, DestructionKillsTheParticleAndDeletesScreensRegistryWindowAndCursor) {
    WriteEffect(folders.root, "endless", kEndlessEffect);
    window->StartScriptParticle("endless", pos2{});
    const int particle = window->scriptParticle;
    ASSERT_NE(particle, -1);
    window->SetCursor(CURSOR_NORMAL);
    window->palaces = new StepScreen("palaces");
    window->menu = new StepScreen("menu");
    window->game = new StepScreen("game");
    Take();
    delete window;
    window = nullptr;
    EXPECT_EQ(Take(), (std::vector<std::string>{"delete splash", "delete palaces", "delete menu",
                                                "delete game"}));
    EXPECT_EQ(gRegistryDeletes, 1);
    EXPECT_EQ(gParticleFrame.GetParticle(particle), nullptr);
    EXPECT_EQ(gDataHandler.sheets.live, 0);
    EXPECT_FALSE(folders.app->windowOpen);
}

// --- Game ------------------------------------------------------------------------------------

namespace {

// Game on the fake platform with the sample settings and the test's screens; the engine's log is
// closed again and the profile record that Game reads its files into is put back afterwards.
class GameTest : public testing::Test {
protected:
    void SetUp() override {
        gLog.clear();
        ZADA::setHeadlessGraphics(true);
        folders.Generate({"settings"});
        OMainWindow::Screens = kTestScreens;
        folders.app->setMilliseconds(1000);
        // The frame pacing spins on the clock for its last 2 ms (a full-screen window's first
        // frames are paced too).
        folders.app->clockStep = 1;
    }
    void TearDown() override {
        ZADA::closeLogFile();
        OMainWindow::Screens = {};
        ZADA::setHeadlessGraphics(false);
    }
    // The platform's quit request, which ends the next start after its first frame.
    void QueueQuit() {
        KPlatformEvent quit;
        quit.kind = KPlatformEventKind::Quit;
        folders.app->queue(quit);
    }
    // The profile record as a new process has it, and an empty preferences folder: a first start.
    void AsAFirstStart() {
        gProfile = OProfile();
        std::filesystem::create_directories(folders.Prefs(""));
        for (const auto& entry : std::filesystem::directory_iterator(folders.Prefs("")))
            std::filesystem::remove_all(entry.path());
    }

    ScopedGameFolders folders;
    ScopedProfile profile;
};

} // namespace

TEST_F(GameTest, RunsUntilTheWindowIsClosedAndLeavesTheLogAndTheProfileList) {
    QueueQuit();
    const time_t before = time(nullptr);
    EXPECT_EQ(Game(), 0);
    const time_t after = time(nullptr);
    EXPECT_EQ(gMainWindow, nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string>{"new splash", "splash draw", "splash post",
                                              "delete splash"}));
    const std::string log = TempDir::read(folders.Prefs("engine.log"));
    EXPECT_NE(log.find("Begin Velmarra version "), std::string::npos) << log;
    EXPECT_NE(TempDir::read(folders.Prefs("profile.dat")).find("Name00=Player"), std::string::npos);
    EXPECT_FALSE(folders.app->fullScreen) << "global.ini asks for a window";

    // The random generator was seeded with the time in seconds at start-up.
    const int drawn = KRandom::next();
    bool seededWithTheTime = false;
    for (time_t t = before; t <= after && !seededWithTheTime; t++) {
        KRandom::seed(uint64_t(t));
        seededWithTheTime = KRandom::next() == drawn;
    }
    EXPECT_TRUE(seededWithTheTime);
}

TEST_F(GameTest, AMissingDataFolderIsToldToThePlayerAndTheGameGoesOn) {
    std::filesystem::remove_all(folders.Data(""));
    QueueQuit();
    EXPECT_EQ(Game(), 0);
    ASSERT_EQ(folders.app->alerts.size(), 1u);
    EXPECT_EQ(folders.app->alerts[0].second,
              "The game's data folder is missing, so the game cannot show anything.\n\nFolder: \"" +
                  folders.Data("") + "\"");
    const std::string log = TempDir::read(folders.Prefs("engine.log"));
    EXPECT_NE(log.find(": Alert: Velmarra: The game's data folder is missing"), std::string::npos)
        << log;
}

// Preferences where a folder cannot be made: a file where a folder of them belongs, or a link to
// a folder that does not exist. The player is told once what keeps the game from saving, and the
// log's line gives the same reason (never that the folder is missing); the game plays on, the
// file stays and nothing is made through the link.
TEST_F(GameTest, APreferencesFolderThatCannotBeMadeIsToldOnceAndTheGameGoesOn) {
    const std::string inTheWay =
        folders.root.write("config-file/DrosketGames", "the player's own file\n");
    std::filesystem::create_directories(folders.root.file("config-link/DrosketGames"));
    const std::string nowhere = folders.root.file("nowhere");
    std::filesystem::create_symlink(nowhere,
                                    folders.root.file("config-link/DrosketGames/Velmarra"));
    struct Case {
        const char* config;
        KFolderProblem problem; // told in the alert
        const char* logWhy;     // in the log's line
    } cases[] = {
        {"config-file", KFolderProblem::NotAFolder, "a file stands in place of its folder"},
        {"config-link", KFolderProblem::BrokenLink,
         "a link to a folder that does not exist stands in its path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        folders.app->prefsFolder = folders.root.file(c.config);
        folders.app->alerts.clear();
        gFH.preferencesBase.clear();
        gLog.clear();
        QueueQuit();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Game(), 0);
        const std::string said = testing::internal::GetCapturedStderr();

        const std::string folder =
            folders.root.file(std::string(c.config) + "/DrosketGames/Velmarra/");
        ASSERT_EQ(folders.app->alerts.size(), 1u);
        EXPECT_EQ(folders.app->alerts[0].first, "Velmarra");
        EXPECT_EQ(folders.app->alerts[0].second,
                  SavesAlertText("preferences folder", folder, c.problem));
        EXPECT_NE(said.find("Log file \"" + folder + "engine.log\": " + c.logWhy +
                            "; running without a log.\n"),
                  std::string::npos)
            << said;
        EXPECT_EQ(said.find("missing"), std::string::npos) << said;
        EXPECT_FALSE(gLog.empty()) << "the game went on to its splash";
    }
    EXPECT_EQ(TempDir::read(inTheWay), "the player's own file\n");
    EXPECT_FALSE(std::filesystem::exists(nowhere)) << "nothing is made through the link";
}

// A preferences folder on a read-only disk that holds the last run's files: the game plays on
// from them, the player is told once that progress cannot be saved, and the files stay as they
// were.
TEST_F(GameTest, AReadOnlyPreferencesFolderIsToldOnceAndItsFilesStay) {
    folders.WritePrefs("profile.dat", "[Profile]\n\nActive=0\n\nNextProfileDirNum=1\n\n"
                                      "NextProfileCapacity=0\n\nNum=1\nName00=Anna\nDirNum00=0\n");
    folders.WritePrefs("profiles/00/player.data", "[PlayerData]\n\nMission=3\n\n");
    folders.WritePrefs("profiles/00/mission.save", "the last mission's save\n");
    const std::map<std::string, std::string> before = TempDir::readAll(folders.Prefs(""));
    KPlatformEvent quit;
    quit.kind = KPlatformEventKind::Quit;
    ExpectInReadOnlyFolder(
        folders.Prefs(""), folders.root.path(),
        [&] {
            folders.app->queue(quit);
            const bool ran = Game() == 0 && gProfile.Profiles.size() == 1 &&
                             gProfile.Profiles[0].name == "Anna" && gProfile.Mission == 3;
            for (const auto& alert : folders.app->alerts)
                fprintf(stderr, "alert: %s\n", alert.second.c_str());
            return ran && folders.app->alerts.size() == 1 &&
                   folders.app->alerts[0].second == SavesAlertText("preferences folder",
                                                                   folders.Prefs(""),
                                                                   KFolderProblem::ReadOnly) &&
                   TempDir::readAll(folders.Prefs("")) == before;
        },
        "alert: .*\\(it is on a read-only file system\\)");
}

// A window that cannot be opened ends the program with one alert: the engine's where it gives
// one (the window refused), and the game's words that it ends then go to the log and standard
// error alone; where the engine gives none (the context refused), the game's alert says it.
TEST_F(GameTest, AWindowThatCannotBeMadeIsReportedOnceAndEndsTheProgram) {
    const std::string ends = "The game window could not be opened, so the game ends.";
    const struct {
        const char* name;
        bool refuseWindow; // else the context is refused
        const char* alert;
    } cases[] = {
        {"the window refused", true, "could not create window"},
        {"the context refused", false, ends.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folders.app->alerts.clear();
        folders.app->refuseWindow = c.refuseWindow;
        folders.app->refuseContext = !c.refuseWindow;
        testing::internal::CaptureStderr();
        EXPECT_EQ(Game(), 1);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(gMainWindow, nullptr);
        EXPECT_TRUE(gLog.empty()) << "no screen was made";
        EXPECT_EQ(folders.app->swaps, 0);
        ASSERT_EQ(folders.app->alerts.size(), 1u);
        EXPECT_EQ(folders.app->alerts[0].second, c.alert);
        const std::string log = TempDir::read(folders.Prefs("engine.log"));
        EXPECT_NE(log.find(c.refuseWindow ? ": " + ends : ": Alert: Velmarra: " + ends),
                  std::string::npos)
            << log;
        EXPECT_EQ(said.find(ends) != std::string::npos, c.refuseWindow) << said;
    }
}

// A start that ends before its window opens leaves nothing in the preferences folder but its
// log: the first profile that loading makes is written once a window opens. Without a display
// nothing can be shown: why is said once, in the platform's words, and no alert is given.
TEST_F(GameTest, AStartThatEndsBeforeItsWindowWritesNothingButItsLog) {
    const struct {
        const char* name;
        bool noDisplay, refuseWindow, refuseContext;
    } cases[] = {
        {"no display", true, false, false},
        {"the window refused", false, true, false},
        {"the context refused", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AsAFirstStart();
        folders.app->alerts.clear();
        folders.app->noDisplay = c.noDisplay;
        folders.app->noDisplayTold = false;
        folders.app->refuseWindow = c.refuseWindow;
        folders.app->refuseContext = c.refuseContext;
        testing::internal::CaptureStderr();
        EXPECT_EQ(Game(), 1);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(TempDir::entries(folders.Prefs("")), std::vector<std::string>{"engine.log"});
        if (!c.noDisplay)
            continue;
        EXPECT_EQ(said, "No display can be used (the test's own): it has none\n");
        EXPECT_TRUE(folders.app->alerts.empty());
        const std::string log = TempDir::read(folders.Prefs("engine.log"));
        for (const char* unsaid : {"Alert", "Desktop", "Widescreen", "window"})
            EXPECT_EQ(log.find(unsaid), std::string::npos) << unsaid << " in\n" << log;
    }

    // The next start opens its window: the first profile is written as loading made it.
    gProfile = OProfile();
    folders.app->noDisplay = folders.app->refuseWindow = folders.app->refuseContext = false;
    QueueQuit();
    EXPECT_EQ(Game(), 0);
    EXPECT_EQ(TempDir::entries(folders.Prefs("")),
              (std::vector<std::string>{"engine.log", "profile.dat", "profiles", "profiles/00",
                                        "profiles/00/options.dat"}));
    EXPECT_NE(TempDir::read(folders.Prefs("profile.dat")).find("Name00=Player"), std::string::npos);
}

// A display lost as soon as the window is open (as its context is made, or as the game hides the
// pointer over it, before the rest of the main window is set up) ends the game there; what that
// end leaves is what a normal start that quits at once leaves: the first profile's list, folder
// and options, byte for byte.
TEST_F(GameTest, ADisplayLostRightAfterTheWindowOpenedLeavesTheProfileFilesOfANormalStart) {
    auto withoutLog = [&] {
        std::map<std::string, std::string> files = TempDir::readAll(folders.Prefs(""));
        files.erase("engine.log");
        return files;
    };
    AsAFirstStart();
    QueueQuit();
    ASSERT_EQ(Game(), 0);
    const std::map<std::string, std::string> normal = withoutLog();
    ASSERT_EQ(normal.count("profiles/00/options.dat"), 1u);

    for (const char* call : {"createGLContext", "hideCursor"}) {
        SCOPED_TRACE(call);
        AsAFirstStart();
        folders.app->ended = false;
        folders.app->displayEndsIn = call;
        std::map<std::string, std::string> atTheEnd;
        folders.app->atTheEnd = [&] { atTheEnd = withoutLog(); };
        Game(); // the fake goes on where the process would have ended
        folders.app->displayEndsIn.clear();
        folders.app->atTheEnd = nullptr;
        ASSERT_TRUE(folders.app->ended);
        EXPECT_EQ(atTheEnd, normal);
    }
}

// A profile list that cannot be read (a folder, a pipe, a file larger than a list can be) is
// never replaced, and the game plays on a profile held in memory, which nothing saves: the start
// tells the player so once, naming the folder, and the list stays as it stood.
TEST_F(GameTest, AProfileListThatCannotBeReadIsToldOnceAtTheStart) {
    struct Case {
        const char* what;
        KReadProblem problem;
        std::function<void(const std::string& list)> make;
    };
    const Case cases[] = {
        {"a folder", KReadProblem::Folder,
         [](const std::string& list) { std::filesystem::create_directory(list); }},
        {"a pipe", KReadProblem::NotAFile,
         [](const std::string& list) { ASSERT_EQ(mkfifo(list.c_str(), 0644), 0); }},
        {"too large", KReadProblem::TooLarge,
         [](const std::string& list) {
             std::ofstream(list) << "[Profile]\n";
             std::filesystem::resize_file(list, KReadCaps::kIniBytes + 1);
         }},
    };
    const std::string list = folders.Prefs("profile.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AsAFirstStart();
        c.make(list);
        const auto kind = std::filesystem::symlink_status(list).type();
        folders.app->alerts.clear();
        QueueQuit();
        EXPECT_EQ(Game(), 0);
        ASSERT_EQ(folders.app->alerts.size(), 1u);
        EXPECT_EQ(folders.app->alerts[0].second,
                  ProfilesInMemoryText(folders.Prefs(""), c.problem));
        EXPECT_EQ(std::filesystem::symlink_status(list).type(), kind);
        EXPECT_FALSE(std::filesystem::exists(folders.Prefs("profiles")));
    }
}

// A start on a preferences folder that a running game holds (here this process holds it, as
// another game would) tells the player so, naming the folder, and ends at once: no window, no
// screen, and the running game's log, list, options and mission save stay byte for byte.
TEST_F(GameTest, AStartOnAFolderInUseIsToldAndWritesNothingThere) {
    folders.WritePrefs("engine.log", "12:00:00: Begin Velmarra version the running one\n");
    folders.WritePrefs("profile.dat", "[Profile]\n\nActive=0\n\nNextProfileDirNum=1\n\n"
                                      "NextProfileCapacity=0\n\nNum=1\nName00=Anna\nDirNum00=0\n");
    folders.WritePrefs("profiles/00/options.dat", "[Options]\n\nMusicVolume=30\n");
    folders.WritePrefs("profiles/00/player.data", "[PlayerData]\n\nMission=3\n\n");
    folders.WritePrefs("profiles/00/mission.save", "the running game's save\n");
    const std::map<std::string, std::string> before = TempDir::readAll(folders.Prefs(""));
    ASSERT_EQ(KMiscTools::holdFolder(folders.Prefs("").c_str()), KFolderHold::Held);
    QueueQuit();
    testing::internal::CaptureStderr();
    const int code = Game();
    testing::internal::GetCapturedStderr();
    KMiscTools::releaseFolder();

    EXPECT_EQ(code, 1);
    ASSERT_EQ(folders.app->alerts.size(), 1u);
    EXPECT_EQ(folders.app->alerts[0].first, "Velmarra");
    EXPECT_EQ(folders.app->alerts[0].second, AlreadyRunningText(folders.Prefs("")));
    EXPECT_NE(folders.app->alerts[0].second.find("\"" + folders.Prefs("") + "\""),
              std::string::npos);
    EXPECT_TRUE(gLog.empty()) << "no screen was made";
    EXPECT_FALSE(folders.app->windowOpen);
    EXPECT_EQ(folders.app->swaps, 0);
    EXPECT_EQ(TempDir::readAll(folders.Prefs("")), before);
}

// Game lets its folder go when it returns, its log closed first (its last line written), so
// that the next start in the same process holds it again.
TEST_F(GameTest, TheFolderIsLetGoWithTheLogClosedWhenTheGameReturns) {
    for (int start = 0; start < 2; start++) {
        SCOPED_TRACE(start);
        QueueQuit();
        EXPECT_EQ(Game(), 0);
        EXPECT_TRUE(folders.app->alerts.empty());
        EXPECT_TRUE(TempDir::read(folders.Prefs("engine.log")).ends_with(": Exit\n"));
    }
    EXPECT_EQ(KMiscTools::holdFolder(folders.Prefs("").c_str()), KFolderHold::Held);
    KMiscTools::releaseFolder();
}
