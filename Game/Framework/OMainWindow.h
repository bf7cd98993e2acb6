#pragma once
// The one main window (gMainWindow): the root of the gismo tree. It owns the engine window and
// the top-level screen, runs the frame loop, draws the game's own cursor and keeps the one
// particle that mission scripts may start.
//
// A frame runs one to five logic steps of 20 ms, by the time since the previous frame (time
// beyond five steps is dropped). Every step advances the whole tree; only the last step of a
// frame draws (gProfile.RenderThisStep), so logic keeps its pace and each frame is drawn once.
// Events arrive only while the frame is presented, between steps.
//
// The screens live in the screens library above the framework: the program fills
// OMainWindow::Screens before Create.

#include "OHeadStart.h"
#include "OStep.h"
#include "OWin.h"
#include "eCursorSprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KLoadPool;
class KWindow;
class OSprite;

// What the main window needs of the screens library. Each maker returns a new screen that is not
// yet created: the main window stores it and then calls its Create with itself as parent, so a
// screen that ends inside its own Create is already known to the main window.
struct sScreenHooks {
    OGismo* (*NewSplash)() = nullptr;
    // The loading screen, handed what its head start did (null when there is none).
    OGismo* (*NewLoading)(std::unique_ptr<OHeadStart> headStart) = nullptr;
    // The loading screen's done flag, read after every frame.
    bool (*IsLoadingDone)(const OGismo* loading) = nullptr;
    // Deletes the entity prototype registry when one was made; called when the main window goes.
    void (*DeleteProtoRegistry)() = nullptr;
    // The progress screen, made when a mission has ended.
    OGismo* (*NewPalaces)() = nullptr;
    // The menu host, made when loading is done and when the player goes back to the menu.
    OGismo* (*NewMenu)() = nullptr;
    // A running mission (the game), made on MSG_START_GAME.
    OGismo* (*NewGame)() = nullptr;
    // Reads the mission save into a game just created; false when it cannot be continued.
    bool (*LoadMissionSave)(OGismo* game) = nullptr;
    // Writes the mission save of a running game.
    void (*SaveMissionSave)(OGismo* game) = nullptr;
    // The picture files the splash will show, read ahead while the window opens.
    std::vector<std::string> (*SplashPictures)() = nullptr;
    // The loading screen's head start, made with the splash and run while the splash shows.
    std::unique_ptr<OHeadStart> (*NewLoadingHeadStart)() = nullptr;
    // Writes the mission save of a running game as a quit saves it: a save that resumes into
    // the play the player left, or into the play just before something the save does not hold
    // was opened (the game decides, and says in the log what it saved).
    void (*SaveMissionOnQuit)(OGismo* game) = nullptr;
};

class OMainWindow : public OWin {
public:
    // Steps from StopScriptParticle to the kill: its last particles fade out meanwhile.
    static constexpr int SCRIPT_PARTICLE_FADE_STEPS = 100;
    // The splash's pictures decoded ahead and not yet shown, at most.
    static constexpr size_t SPLASH_AHEAD_BYTES = size_t(16) << 20;
    // The time after each splash frame given to the loading screen's head start: the frame
    // drawn and this stay well inside the 20 ms the frames are apart.
    static constexpr uint32_t HEAD_START_MS = 8;

    OMainWindow();
    // Kills the script particle, deletes the screens, the prototype registry and the engine
    // window, and frees the cursor.
    ~OMainWindow() override;

    // Has the splash's pictures decoded on a worker, opens the engine window, writes the profile
    // files whose writes were deferred (OProfile::DeferWrites) as soon as it is open, and shows
    // the splash. A display lost from the moment the window is made ends the game through
    // WriteOnDisplayLost. When the window cannot be made the failure is logged and shown and
    // false is returned; nothing else is done, no OpenGL call made.
    bool Create();
    using OGismo::Create;
    // Frames until the engine window's quit flag is set; then what the game writes at its end
    // is written (WriteAtTheEnd). A lost display ends the game from inside the frame, writing
    // the same (WriteOnDisplayLost).
    void Loop();
    // What the game writes at its end, whichever way it ends once its window is open (the loop
    // ended by a quit, or the display lost; before, nothing was made to write): the profile files
    // still deferred (a display lost as the window opened), what a quit saves (SaveOnQuit), then
    // the profile files written again where they have gone (OProfile::RewriteProfileFiles: a list
    // whose last write failed, a list or the active profile's folder gone while the game ran). The
    // one function of both ends, so that they write the same. Writes files only.
    void WriteAtTheEnd();
    // What a quit saves, whatever ends the loop: in a running game its mission save (through
    // the hook) and "player.data", the progress file naming the mission; on the progress screen
    // "player.data" naming the next mission, as its Menu button writes it. The main-menu button
    // writes the mission save alone, as the game goes on to the menu; a quit ends the session,
    // so it writes "player.data" too: Resume needs that file to name the mission the save
    // belongs to, and the copy written when the mission started may have failed (a full disk)
    // or gone with the profile's folder since. It holds the mission number alone, which does
    // not change while a mission runs, so it always agrees with the mission save written. The
    // menu and the start-up screens hold nothing the player made that is not written already.
    // One log line says what was saved, or what could not be. Where another start of the game
    // holds the preferences folder now (it was removed or moved while this game ran, and made
    // again by the other), nothing is written, and the line says so; so too where the profiles
    // are held in memory only (OProfile::ProfilesInMemory: a list that could not be read).
    void SaveOnQuit();
    // One frame: the steps, the frame presented (with its events), then the flags the steps
    // and the events raised.
    void Frame();

    // Switches screens: MSG_SPLASH_DONE (loading), MSG_LOADING_DONE (menu), MSG_START_GAME (a
    // game; value 1 continues the mission save, or starts the mission anew when it cannot be
    // read), MSG_BACK_TO_MENU (the mission save or the progress written, then the menu); quits
    // on MSG_QUIT. After a frame in which the profile's MissionEnded was raised, the game gives
    // way to a new progress screen.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;

    // Replaces the drawn cursor; CURSOR_NONE, and every value outside the table, draws none.
    void SetCursor(eCursorSprite cursor);
    bool IsValidCursor() const { return cursorSprite != nullptr; }
    // Starts the particle file name at pos among the button particles; a running script
    // particle is killed first.
    void StartScriptParticle(const char* name, pos2 pos);
    // Switches the script particle's emission off; the loop kills it 100 steps later.
    void StopScriptParticle();
    // The profile's AspectRatioCorrection and FullScreen handed to the engine window.
    void SetFixedAspectRatio();
    void SetFullscreenMode();

    static sScreenHooks Screens;

    KWindow* engineWindow = nullptr; // owned; null before Create
    OGismo* loading = nullptr;       // the loading screen while it exists
    OGismo* splash = nullptr;        // the splash screen while it exists
    OGismo* menu = nullptr;          // the menu host while it exists
    OGismo* palaces = nullptr;       // the progress screen after a mission while it exists
    OGismo* game = nullptr;          // the running game while it exists
    OSprite* cursorSprite = nullptr; // owned; null: no cursor is drawn
    pos2 cursorOffset;               // added to the mouse to place the cursor's top-left corner
    eCursorSprite cursorShown = CURSOR_NONE; // what cursorSprite shows
    int scriptParticle = -1;
    int scriptParticleCountdown = -1; // steps until the kill; -1 when none is pending
    bool PendingStartGame = false;    // set by the menu host when its start fade has ended
    int PendingStartMode = 0;         // 1 continue the mission save, else start the mission anew
    uint32_t frameDelta = OStep::STEP_MS; // ms between the starts of the last two frames
    uint32_t lastFrameTime = 0;           // the clock at the previous frame's start; 0 before it

private:
    // The splash's pictures, decoded on a worker from before the window opens until the splash
    // has taken them (the loading screen's own reading ahead comes after).
    std::unique_ptr<KLoadPool> splashAhead;
    // What the loading screen does ahead while the splash shows, until it is made.
    std::unique_ptr<OHeadStart> loadingHeadStart;

    // The button particles, the mouse trail and the cursor, at the remembered mouse position.
    void DrawPointer();
    void KillScriptParticle();
    // A piece of the loading screen's head start, after a splash frame.
    void RunHeadStart();
    // Clears MissionEnded and replaces the game and any progress screen by a new one.
    void ShowProgressScreen();
    // The messages that replace the top-level screen by the menu or a game.
    void ShowMenu();
    void StartGame(int mode);
    void BackToMenu();
    // A new game, stored and created under the main window.
    void NewGame();
};

// The engine window's event callback: every event goes to gMainWindow. Always true.
bool KEventCallBack(KEvent* event);
// The engine window's callback for a lost display: the main window's WriteAtTheEnd, as at the end
// of its loop. Writes files only.
void WriteOnDisplayLost();

// The main window: the root of the tree and the window every created gismo belongs to.
extern OMainWindow* gMainWindow;
