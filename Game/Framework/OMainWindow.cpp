#include "OMainWindow.h"

#include "KInput.h"
#include "KLoadPool.h"
#include "KMiscTools.h"
#include "KPictureDecoder.h"
#include "KSound.h"
#include "KWindow.h"
#include "OFHelper.h"
#include "OModelFolder.h"
#include "OParticleFrame.h"
#include "OProfile.h"
#include "OSound.h"
#include "OSprite.h"
#include "ZADA.h"
#include "ZADAFactory.h"

#include <algorithm>
#include <string>

OMainWindow* gMainWindow = nullptr;

namespace {
const char* const kWindowNotOpened = "The game window could not be opened, so the game ends.";
} // namespace

sScreenHooks OMainWindow::Screens;

OWin* MainWin() {
    return gMainWindow;
}

bool KEventCallBack(KEvent* event) {
    return gMainWindow->KEventCallBack(event);
}

void WriteOnDisplayLost() {
    if (gMainWindow)
        gMainWindow->WriteAtTheEnd();
}

OMainWindow::OMainWindow() = default;

OMainWindow::~OMainWindow() {
    // What a quit saves was saved before the main window goes: a display lost meanwhile only
    // ends the game (the screens are half gone).
    if (engineWindow)
        engineWindow->setDisplayLostCallBack(nullptr);
    KillScriptParticle();
    delete splash;
    splash = nullptr;
    splashAhead.reset();
    loadingHeadStart.reset();
    delete loading;
    loading = nullptr;
    delete palaces;
    palaces = nullptr;
    delete menu;
    menu = nullptr;
    delete game;
    game = nullptr;
    if (Screens.DeleteProtoRegistry)
        Screens.DeleteProtoRegistry();
    delete engineWindow;
    engineWindow = nullptr;
    SetCursor(CURSOR_NONE);
}

bool OMainWindow::Create() {
    width = int(WINDOWSIZE.x);
    height = int(WINDOWSIZE.y);
    // The window opens on the display Game() has opened: while the platform loads the OpenGL
    // library and makes the window and its context, a worker decodes the splash, from the heap
    // made ready here for the start-up's pictures (the window would make it ready itself).
    if (Screens.SplashPictures) {
        ZADA::prepareHeapForPictures();
        splashAhead = std::make_unique<KLoadPool>(1, SPLASH_AHEAD_BYTES);
        for (const std::string& path : Screens.SplashPictures())
            KPictureDecoder::prefetch(path, 0);
    }
    engineWindow = ZADA::createKWindow(K_RENDERER_OPENGL, false);
    engineWindow->setFixedAspectRatio(gProfile.AspectRatioCorrection);
    // Set before the window opens: the engine hands it a display lost from the moment the window
    // is made, inside createGameWindow too.
    engineWindow->setDisplayLostCallBack(::WriteOnDisplayLost);
    const unsigned alertsBefore = KMiscTools::alertCount();
    if (!engineWindow->createGameWindow(short(width), short(height), 32, !gProfile.FullScreen,
                                        "Velmarra")) {
        // One box: the engine's, where it gave one (the window refused); the game's own words
        // only where it gave none.
        if (KMiscTools::alertCount() == alertsBefore)
            KMiscTools::messageBox("Velmarra", kWindowNotOpened);
        else
            ZADA::tell(kWindowNotOpened);
        return false;
    }
    // The window is open: what loading made or mended of the profile files is written now, so
    // that every end from here on leaves them.
    gProfile.WriteDeferred();
    engineWindow->setEventCallBack(::KEventCallBack);
    engineWindow->setMaxFrameRate(1000 / OStep::STEP_MS);
    gParticleFrame.Create();
    // The game draws its own cursor over its window.
    KInput::hidePointer();
    SetVisible(true);
    if (Screens.NewLoadingHeadStart)
        loadingHeadStart = Screens.NewLoadingHeadStart();
    splash = Screens.NewSplash();
    splash->Create(this);
    return true;
}

void OMainWindow::Loop() {
    do {
        Frame();
    } while (!engineWindow->isQuit());
    WriteAtTheEnd();
}

void OMainWindow::WriteAtTheEnd() {
    // A display lost as the window opened ends the game before Create has written them.
    gProfile.WriteDeferred();
    SaveOnQuit();
    // A profile list whose last write failed (a full disk) gets its last chance, and what of
    // the profile files has gone meanwhile is written again.
    gProfile.RewriteProfileFiles();
}

void OMainWindow::SaveOnQuit() {
    // The close box, the desktop's quit request and the signals end the game at once: nothing
    // since the last save is lost for that. One log line says what was saved. The hold follows
    // the folder first: a folder that another start made again and holds is written nothing.
    if (!KMiscTools::holdBeforeWriting(gFH.preferencesBase.c_str())) {
        ZADA::log("Quit: nothing is saved, since another start of the game holds the preferences "
                  "folder \"%s\" now",
                  gFH.preferencesBase.c_str());
        return;
    }
    if (!palaces && !game) {
        ZADA::log("Quit: no mission is running, so there is nothing more to save");
        return;
    }
    // A profile list that could not be read: the profiles have no folder to be saved in.
    if (gProfile.ProfilesInMemory) {
        const std::string what =
            palaces
                ? Format("Quit on the progress screen: the next mission, %d, is", gProfile.Mission)
                : Format("Quit in mission %d: the mission is", gProfile.Mission);
        ZADA::log("%s not saved, since the profiles are held in memory only (the profile list "
                  "could not be read)",
                  what.c_str());
        return;
    }
    // The mission played, or the one the progress screen has moved on to. A mission's files
    // were made for it when it started; written again, they stand also where they have gone.
    const bool progressSaved = gProfile.SaveMissionStart();
    if (game && Screens.SaveMissionOnQuit) {
        Screens.SaveMissionOnQuit(game); // says what it saved
        return;
    }
    // What stands: the progress screen, or a game whose save no hook writes.
    const std::string what =
        palaces ? Format("Quit on the progress screen: the next mission, %d,", gProfile.Mission)
                : Format("Quit in mission %d, whose save no hook writes: its progress",
                         gProfile.Mission);
    const std::string progress = gProfile.ActiveProfileFile("player.data");
    if (progressSaved)
        ZADA::log("%s is saved in \"%s\"", what.c_str(), progress.c_str());
    else if (progress.empty())
        ZADA::log("%s is not saved: no profile's folder is in use", what.c_str());
    else
        ZADA::log("%s could not be saved in \"%s\"", what.c_str(), progress.c_str());
}

void OMainWindow::Frame() {
    // Unsigned difference: right across the clock's wrap. The first frame keeps one step.
    const uint32_t now = KMiscTools::getMilliseconds();
    if (lastFrameTime != 0)
        frameDelta = now - lastFrameTime;
    lastFrameTime = now;
    const uint32_t steps = std::clamp(frameDelta / OStep::STEP_MS, 1u, OStep::MAX_STEPS);

    for (uint32_t i = 0; i < steps; i++) {
        engineWindow->setWorldView(0, 0, 0, 1.0f, true);
        gProfile.RenderThisStep = i == steps - 1;
        Update();
        PostUpdate();
        // A mission that ended ends the frame's steps at once.
        if (gProfile.MissionEnded)
            break;
        gSound.GameRefresh();
        // The frame in which a game is about to start shows no pointer.
        if (!PendingStartGame)
            DrawPointer();
        if (scriptParticleCountdown > 0 && --scriptParticleCountdown == 0) {
            KillScriptParticle();
            scriptParticleCountdown = -1;
        }
    }
    engineWindow->flipBackBuffer(true, true);
    if (splash && loadingHeadStart)
        RunHeadStart();

    if (loading && Screens.IsLoadingDone(loading))
        CallGismo(MSG_LOADING_DONE, 0);
    if (PendingStartGame) {
        // Outside the layout: nothing is under the mouse until it moves.
        mouseX = 900;
        mouseY = 700;
        CallGismo(MSG_START_GAME, PendingStartMode);
        PendingStartGame = false;
    }
    if (gProfile.MissionEnded)
        ShowProgressScreen();
}

void OMainWindow::RunHeadStart() {
    // The splash's own pictures come first: its pool goes once it has taken them all, and the
    // head start's workers, made after, are the ones pictures are then read ahead by.
    if (splashAhead) {
        const KLoadPool::Counts counts = splashAhead->counts();
        if (counts.taken + counts.dropped < counts.added)
            return;
        splashAhead.reset();
    }
    loadingHeadStart->Idle(HEAD_START_MS);
}

void OMainWindow::ShowProgressScreen() {
    gProfile.MissionEnded = false;
    KillScriptParticle();
    delete game;
    game = nullptr;
    delete palaces;
    palaces = Screens.NewPalaces();
    palaces->Create(this);
    palaces->SetPosition(0, 0, int(WINDOWSIZE.x), int(WINDOWSIZE.y));
}

void OMainWindow::DrawPointer() {
    const pos2 mouse{mouseX, mouseY};
    gParticleFrame.Render(PARTICLE_GROUP_BUTTONS);
    gParticleFrame.SetPosition(MouseTrailParticle, mouse);
    gParticleFrame.Render(PARTICLE_GROUP_MOUSE_TRAIL);
    if (cursorSprite)
        cursorSprite->BlitAlphaRectF(pos2{mouse.x + cursorOffset.x, mouse.y + cursorOffset.y},
                                     false, false);
}

void OMainWindow::ShowMenu() {
    delete menu;
    menu = nullptr;
    if (!Screens.NewMenu)
        return;
    menu = Screens.NewMenu();
    menu->Create(this);
}

void OMainWindow::NewGame() {
    game = Screens.NewGame ? Screens.NewGame() : nullptr;
    if (game)
        game->Create(this);
}

void OMainWindow::StartGame(int mode) {
    delete palaces;
    palaces = nullptr;
    // The kingdom music fades in once the menu music has faded out.
    gSound.PlayStream(gSound.slots[SOUND_KINGDOM_MUSIC], true);
    gSound.StopStream(gSound.slots[SOUND_MENU_MUSIC], true);
    KillScriptParticle();
    delete game;
    game = nullptr;
    delete menu;
    menu = nullptr;
    NewGame();
    if (mode != 1)
        return; // the mission starts its ambient loop when its first cutscene ends
    if (game && !(Screens.LoadMissionSave && Screens.LoadMissionSave(game))) {
        // A save that cannot be continued: the mission anew.
        delete game;
        game = nullptr;
        NewGame();
    }
    KSound* ambient = gSound.slots[SOUND_AMBI_ISLAND];
    if (!ambient || !gSound.output->IsPlaying(ambient)) {
        gSound.LoadAmbiIslandSound(unsigned(gProfile.Mission));
        gSound.Play(gSound.slots[SOUND_AMBI_ISLAND], false);
    }
}

void OMainWindow::BackToMenu() {
    if (palaces) {
        delete palaces;
        palaces = nullptr;
        gProfile.SaveMissionStart(); // the progress screen has moved on to the next mission
    } else if (game && Screens.SaveMissionSave) {
        Screens.SaveMissionSave(game);
    }
    KillScriptParticle();
    delete game;
    game = nullptr;
    ShowMenu();
    gSound.StopStream(gSound.slots[SOUND_KINGDOM_MUSIC], true);
    gSound.Stop(gSound.slots[SOUND_AMBI_ISLAND], false);
    gSound.PlayStream(gSound.slots[SOUND_MENU_MUSIC], true);
}

bool OMainWindow::OnGismoCalling(OGismo*, int message, int value) {
    switch (message) {
    case MSG_SPLASH_DONE:
        delete splash;
        splash = nullptr;
        splashAhead.reset();
        delete loading;
        loading = Screens.NewLoading(std::move(loadingHeadStart));
        loading->Create(this);
        return true;
    case MSG_LOADING_DONE:
        delete loading;
        loading = nullptr;
        ShowMenu();
        SetCursor(CURSOR_NORMAL);
        // The menu took the textures the loading screen made ahead for it; the rest go.
        ZADA::dropPicturesAhead();
        return true;
    case MSG_START_GAME:
        StartGame(value);
        return true;
    case MSG_BACK_TO_MENU:
        BackToMenu();
        return true;
    case MSG_QUIT:
        if (engineWindow)
            engineWindow->terminate();
        return true;
    default:
        return false;
    }
}

void OMainWindow::SetCursor(eCursorSprite cursor) {
    // The cursor shown already stays: its picture is not read again (the menu sets the normal
    // one as it goes, which it shows already).
    if (cursorSprite && cursor == cursorShown && cursorSprite->IsValid())
        return;
    cursorShown = cursor;
    if (cursorSprite) {
        cursorSprite->Release();
        delete cursorSprite;
        cursorSprite = nullptr;
    }
    cursorOffset = pos2{};
    if (cursor <= CURSOR_NONE || cursor >= CURSOR_COUNT)
        return;

    cursorSprite = new OSprite;
    if (cursor == CURSOR_NORMAL || cursor == CURSOR_BUILD_MENU || cursor == CURSOR_WAIT) {
        const char* name = cursor == CURSOR_NORMAL       ? "cursor"
                           : cursor == CURSOR_BUILD_MENU ? "buildmenu_cursor"
                                                         : "cursor_wait";
        cursorSprite->Create(nullptr, gFH.MakeFullPath("models/gui/mouse"), name, "png");
    } else {
        const std::string section =
            cursor < CURSOR_ORB_01
                ? Format("merchitem_potion_%02d_normal", cursor - CURSOR_POTION_01 + 1)
                : Format("merchitem_orb_%02d_normal", cursor - CURSOR_ORB_01 + 1);
        const std::string folder = gFH.MakeFullPath("models/gui/merchant");
        cursorSprite->Create(OModelFolder::Glyphs(folder, KFileNeed::Required), folder.c_str(),
                             section.c_str(), "png");
    }
    // The item and wait cursors are centred on the mouse; the arrows point with their corner.
    if (cursor != CURSOR_NORMAL && cursor != CURSOR_BUILD_MENU)
        cursorOffset = pos2{-cursorSprite->GetWidth() / 2, -cursorSprite->GetHeight() / 2};
}

void OMainWindow::StartScriptParticle(const char* name, pos2 pos) {
    KillScriptParticle();
    scriptParticle = gParticleFrame.StartParticle(
        unsigned(gParticleFrame.LoadParticlePrototype(name)), pos, PARTICLE_GROUP_BUTTONS);
    scriptParticleCountdown = -1;
}

void OMainWindow::StopScriptParticle() {
    if (scriptParticle == -1)
        return;
    scriptParticleCountdown = SCRIPT_PARTICLE_FADE_STEPS;
    gParticleFrame.StopParticle(scriptParticle);
}

void OMainWindow::KillScriptParticle() {
    if (scriptParticle != -1)
        gParticleFrame.KillParticle(scriptParticle);
}

void OMainWindow::SetFixedAspectRatio() {
    engineWindow->setFixedAspectRatio(gProfile.AspectRatioCorrection);
}

void OMainWindow::SetFullscreenMode() {
    engineWindow->toggleFullScreen(gProfile.FullScreen);
}
