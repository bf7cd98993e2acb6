// "mission.save" on arbitrary bytes, read by a freshly made game as a continued mission is: the
// version tag, the mission number, the kingdom view's section, the profile's, the clock's (with
// the world's) and the script host's. The game runs mission 1 of a data folder that knows a man, a
// piece of scenery and the airship, with a script that keeps a timer and QZ. Whatever the bytes,
// the load either fails with the error flag cleared or succeeds; a file that loads is written
// again, read into a second fresh game and written once more unchanged, and the game then ticks.

#include "FuzzCheck.h"
#include "FuzzDataFolder.h"
#include "FuzzFile.h"
#include "OEntityProtoRegistry.h"
#include "OFHelper.h"
#include "OGame.h"
#include "OGameLogic.h"
#include "OProfile.h"
#include "ZADAPictures.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string savePath;

// The platform, the data and preferences folders, the registry and the profile, on first use.
void SetUp() {
    static bool done = false;
    if (done)
        return;
    done = true;
    const std::string folder = fuzzAppFolder("missionsave");
    const std::string data = folder + "/data/";
    ZADA::setHeadlessGraphics(true);
    fuzzWriteText(data + "entities/man.ent", "[Base]\nClass=OUnitProto\nModel=man\n");
    fuzzWriteText(data + "entities/island_01.ent",
                  "[Base]\nClass=OBackGroundProto\nModel=island\n");
    fuzzWriteText(data + "entities/icd_ship_big.ent",
                  "[Base]\nClass=OPostEffectProto\nModel=icd_ship_big\nScrollSpeedX=-2000\n");
    fuzzWriteText(data + "entities/entities.dat",
                  "[ent]\nNum=3\n00=entities/man.ent\n01=entities/island_01.ent\n"
                  "02=entities/icd_ship_big.ent\n");
    fuzzWriteText(data + "missions/01/script_01.lua",
                  "QZ = {n = 0}\nfunction OnEverySecond() QZ.n = QZ.n + 1 end\n"
                  "_CreateTimer('Tide', 0, 30)\n");
    gFH.preferencesBase = folder + "/prefs/";
    std::filesystem::create_directories(folder + "/prefs/profiles/00");
    gProfile.Profiles = {{"Fuzz", 0}};
    gProfile.ActiveProfile = 0;
    gProfile.Mission = 1;
    gEntityProtoRegistry = new OEntityProtoRegistry;
    savePath = gProfile.ActiveProfileFile("mission.save");
}

// A fresh game of mission 1 under root that reads the file at the save's place.
bool Continue(OGismo& root, OGame& game, const std::string& text) {
    fuzzWriteText(savePath, text);
    game.Create(&root);
    const bool loaded = game.LoadMissionDuring();
    Check(!gProfile.LoadError);
    return loaded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUp();
    gProfile.Mission = 1;
    OGismo root;
    std::string text;
    {
        // One game at a time: a game's end takes the running script host with it.
        OGame game;
        if (!Continue(root, game, std::string(reinterpret_cast<const char*>(data), size)))
            return 0;
        game.SaveMissionDuring();
        text = Read(savePath);
    }
    OGame copy;
    Check(Continue(root, copy, text));
    copy.SaveMissionDuring();
    Check(Read(savePath) == text);
    for (int step = 0; step < 3; step++)
        copy.logic->GameRefresh(copy.logic->lastRefreshMs + copy.logic->stepMs);
    return 0;
}
