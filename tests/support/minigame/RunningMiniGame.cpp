#include "RunningMiniGame.h"

#include "KSound.h"
#include "MiniGameInfo.h"
#include "OGameLogic.h"
#include "OGameView.h"
#include "OParticleFrame.h"
#include "OProfile.h"
#include "OSound.h"
#include "RecordingScript.h"

#include <filesystem>

namespace {

std::vector<std::string> WithKingdom(const std::vector<std::string>& subsets) {
    std::vector<std::string> areas{"minigame_frame", "entities", "people",  "texts",
                                   "world",          "missions", "gameview"};
    areas.insert(areas.end(), subsets.begin(), subsets.end());
    return areas;
}

} // namespace

RunningMiniGameHarness::RunningMiniGameHarness(eMiniGameType type,
                                               std::vector<std::string> recorded,
                                               const std::vector<std::string>& subsets)
    : mg(WithKingdom(subsets)), testGame(type) {
    gProfile.Mission = 1;
    gProfile.Profiles = {{"Player", 0}};
    gProfile.ActiveProfile = 0;
    gProfile.RenderThisStep = true;
    std::filesystem::create_directories(mg.widgets.folders.Prefs("profiles/00"));
    gSound.slots[SOUND_KINGDOM_MUSIC] = new KSound;
    gSound.slots[SOUND_AMBI_ISLAND] = new KSound;
    gParticleFrame.Create();
    if (recorded.empty()) {
        const std::string name = MiniGameInfo(type).name;
        recorded = {"OnMiniGameEnter_" + name, "OnMiniGameExit_" + name, "OnChestClosed"};
    }
    std::vector<std::pair<std::string, std::string>> script;
    for (const std::string& name : recorded)
        script.push_back({name, ""});
    mg.widgets.folders.WriteData(
        "missions/01/script_01.lua",
        RecordingScript(script, "QZ = {seconds = 0}\n"
                                "function OnEverySecond() QZ.seconds = QZ.seconds + 1 end"));
    game = new OGame;
    game->Create(&mg.widgets.win.win);
    AddRecorder(*gLuaFrame, callbacks);
}

RunningMiniGameHarness::~RunningMiniGameHarness() {
    delete game;
}

void RunningMiniGameHarness::Enter() {
    game->view->CallGismo(TestGameLogic::info.enterMessage, 0);
}

void RunningMiniGameHarness::Step() {
    mg.widgets.AdvanceClock(20);
    mg.widgets.Step();
}

TestGame* RunningMiniGameHarness::Game() const {
    return static_cast<TestGame*>(game->MiniGame(testGame.type));
}

std::vector<std::string> RunningMiniGameHarness::TakeCallbacks() {
    std::vector<std::string> taken;
    taken.swap(callbacks);
    return taken;
}

bool RunningMiniGameHarness::Lua(const std::string& chunk) {
    return gLuaFrame->state->Run(chunk);
}

bool RunningMiniGameHarness::KingdomPaused() const {
    return game->logic->paused;
}
