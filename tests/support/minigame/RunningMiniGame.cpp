/*
 * Sets a whole kingdom game around one mini-game type and lets tests drive it. The constructor
 * loads the kingdom's data areas plus the test's subsets, sets a profile, fills the sound slots
 * and the particle frame, and writes a mission script that records chosen callbacks. It then
 * creates the game on the harness window and attaches the recorder. Tests enter the mini-game
 * through the kingdom view and advance it in fixed 20 ms steps. ScopedMiniGameRegistration swaps
 * in the program's creators and puts back the earlier ones.
 */
#include "RunningMiniGame.h"

#include "KSound.h"
#include "MiniGameInfo.h"
#include "MiniGames.h"
#include "OGameLogic.h"
#include "OGameView.h"
#include "OMiniGame.h"
#include "OParticleFrame.h"
#include "OProfile.h"
#include "OSound.h"
#include "RecordingScript.h"

#include <filesystem>

namespace {

// The kingdom's own areas come first and the test's subsets after them; a subset named twice is
// passed twice.
std::vector<std::string> WithKingdom(const std::vector<std::string>& subsets) {
    std::vector<std::string> areas{"minigame_frame", "entities", "people",  "texts",
                                   "world",          "missions", "gameview"};
    areas.insert(areas.end(), subsets.begin(), subsets.end());
    return areas;
}

} // namespace

RunningKingdomHarness::RunningKingdomHarness(eMiniGameType type, std::vector<std::string> recorded,
                                             const std::vector<std::string>& subsets,
                                             bool nullSheets)
    : type(type), mg(WithKingdom(subsets), nullSheets) {
    // Profile, prefs folder, sound slots and particle frame are all set up before the game object
    // is created at the end.
    gProfile.Mission = 1;
    gProfile.Profiles = {{"Player", 0}};
    gProfile.ActiveProfile = 0;
    gProfile.RenderThisStep = true;
    std::filesystem::create_directories(mg.widgets.folders.Prefs("profiles/00"));
    gSound.slots[SOUND_KINGDOM_MUSIC] = new KSound;
    gSound.slots[SOUND_AMBI_ISLAND] = new KSound;
    gParticleFrame.Create();
    // With no names given, a game named X records "OnMiniGameEnter_X", "OnMiniGameExit_X" and
    // "OnChestClosed".
    if (recorded.empty()) {
        const std::string name = MiniGameInfo(type).name;
        recorded = {"OnMiniGameEnter_" + name, "OnMiniGameExit_" + name, "OnChestClosed"};
    }
    std::vector<std::pair<std::string, std::string>> script;
    for (const std::string& name : recorded)
        script.push_back({name, ""});
    // Written as mission 1's script, the mission the profile is set to; the extra chunk adds one
    // to QZ.seconds on each OnEverySecond call.
    mg.widgets.folders.WriteData(
        "missions/01/script_01.lua",
        RecordingScript(script, "QZ = {seconds = 0}\n"
                                "function OnEverySecond() QZ.seconds = QZ.seconds + 1 end"));
    game = new OGame;
    game->Create(&mg.widgets.win.win);
    // The recorder appends each recorded callback's name to callbacks, which TakeCallbacks
    // empties.
    AddRecorder(*gLuaFrame, callbacks);
}

RunningKingdomHarness::~RunningKingdomHarness() {
    delete game;
}

void RunningKingdomHarness::Enter() {
    game->view->CallGismo(MiniGameInfo(type).enterMessage, 0);
}

void RunningKingdomHarness::Step() {
    // The clock moves by exactly 20 ms before each step, so every step sees the same elapsed time.
    mg.widgets.AdvanceClock(20);
    mg.widgets.Step();
}

std::vector<std::string> RunningKingdomHarness::TakeCallbacks() {
    std::vector<std::string> taken;
    // Swapping leaves callbacks empty, so the next call returns only callbacks recorded after this
    // one.
    taken.swap(callbacks);
    return taken;
}

bool RunningKingdomHarness::Lua(const std::string& chunk) {
    return gLuaFrame->state->Run(chunk);
}

bool RunningKingdomHarness::KingdomPaused() const {
    return game->logic->paused;
}

ScopedMiniGameRegistration::ScopedMiniGameRegistration() {
    // Every type's creator is saved, null ones included, before RegisterMiniGames overwrites them.
    for (int type = 0; type < MINIGAME_TYPE_COUNT; type++)
        saved[type] = OGame::GetMiniGameCreator(eMiniGameType(type));
    RegisterMiniGames();
}

ScopedMiniGameRegistration::~ScopedMiniGameRegistration() {
    // All types get their saved creator back, including the ones RegisterMiniGames left unchanged.
    for (int type = 0; type < MINIGAME_TYPE_COUNT; type++)
        OGame::SetMiniGameCreator(eMiniGameType(type), saved[type]);
}
