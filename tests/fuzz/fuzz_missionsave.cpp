// "mission.save" on arbitrary bytes, read in memory by a freshly made game as a continued mission
// is: the version tag, the mission number, the kingdom view's section, the profile's, the
// clock's (with the world's), the script host's and the stamp. The game runs mission 1 of a data
// folder that knows a man, a piece of scenery and the airship, with a script that keeps a timer
// and QZ. Whatever the bytes, the load either fails with the error flag cleared or succeeds; a
// save that loads is written again (with its "save.lua"), read into a second fresh game with that
// script save and written once more unchanged, and the game then ticks.

#include "FuzzCheck.h"
#include "FuzzRegistry.h"
#include "OFHelper.h"
#include "OGame.h"
#include "OGameLogic.h"
#include "OLuaFrame.h"
#include "OProfile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The platform, the data folder, the registry and the profile, on first use. No profile is
// active, so the game reads and writes no profile file: the save is handed to it as text.
void SetUp() {
    static bool done = false;
    if (done)
        return;
    done = true;
    const std::string folder = fuzzAppFolder("missionsave");
    const std::string data = folder + "/data/";
    gFH.preferencesBase = folder + "/prefs/";
    fuzzWriteText(data + "missions/01/script_01.lua",
                  "QZ = {n = 0}\nfunction OnEverySecond() QZ.n = QZ.n + 1 end\n"
                  "_CreateTimer('Tide', 0, 30)\n");
    fuzzMakeRegistry(
        data, {
                  {"man.ent", "OUnitProto\nModel=man"},
                  {"island_01.ent", "OBackGroundProto\nModel=island"},
                  {"icd_ship_big.ent", "OPostEffectProto\nModel=icd_ship_big\nScrollSpeedX=-2000"},
              });
    gProfile.Profiles.clear();
    fuzzKeepListings();
}

OGismo root;

// A fresh game of mission 1 under root, with its save text as made.
struct sFreshGame {
    std::unique_ptr<OGame> game;
    std::string asMade;
};

void Make(sFreshGame& fresh) {
    gProfile.Mission = 1;
    fresh.game = std::make_unique<OGame>();
    fresh.game->Create(&root);
    std::string scriptSave;
    fresh.asMade = fresh.game->MissionSaveText(scriptSave) + scriptSave;
}

// Continues the game from the text.
bool Continue(OGame& game, const std::string& text) {
    std::string stamp;
    const bool loaded =
        game.ReadMissionSave(std::vector<unsigned char>(text.begin(), text.end()), stamp);
    Check(!gProfile.LoadError);
    return loaded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUp();
    // One game at a time (a game's end takes the running script host with it). Making one costs
    // far more than reading a save, so a game that a failed read left as it was made (its save
    // text says so) waits for the next input.
    static sFreshGame fresh;
    if (!fresh.game)
        Make(fresh);
    std::string text, scriptSave;
    const bool loaded =
        Continue(*fresh.game, std::string(reinterpret_cast<const char*>(data), size));
    text = fresh.game->MissionSaveText(scriptSave);
    const bool untouched = !loaded && text + scriptSave == fresh.asMade;
    if (untouched)
        return 0;
    fresh.game.reset();
    if (!loaded)
        return 0;

    sFreshGame copy;
    Make(copy);
    Check(Continue(*copy.game, text));
    Check(gLuaFrame != nullptr);
    gLuaFrame->RestoreScriptSave(scriptSave, "save.lua");
    std::string scriptAgain;
    Check(copy.game->MissionSaveText(scriptAgain) == text && scriptAgain == scriptSave);
    OGameLogic& logic = *copy.game->logic;
    for (int step = 0; step < 3; step++)
        logic.GameRefresh(logic.lastRefreshMs + logic.stepMs);
    return 0;
}
