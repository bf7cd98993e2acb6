// The kingdom world's section of "mission.save" on arbitrary bytes. The registry knows a man,
// a boy, two pieces of scenery, the airship, a house and a tavern (no pictures). Whatever the
// bytes, the load either reports the error or leaves counts within their bounds; a section that
// loads is written, read into a second world and written again unchanged, and the world then ticks
// and draws.

#include "FuzzCheck.h"
#include "FuzzDataFolder.h"
#include "FuzzFile.h"
#include "OEntityProtoRegistry.h"
#include "OProfile.h"
#include "OWorld.h"
#include "ZADAPictures.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The platform, the prototype files and the registry, on first use.
void SetUp() {
    static bool done = false;
    if (done)
        return;
    done = true;
    const std::string data = fuzzAppFolder("world") + "/data/";
    ZADA::setHeadlessGraphics(true);
    const char* const files[][2] = {
        {"man.ent", "OUnitProto\nModel=man"},
        {"boy.ent", "OUnitProto\nModel=boy"},
        {"island_01.ent", "OBackGroundProto\nModel=island"},
        {"menu_cloud01.ent", "OBackGroundProto\nModel=cloud\nScrollSpeedX=-400\nSelfFreeze=1"},
        {"icd_ship_big.ent", "OPostEffectProto\nModel=icd_ship_big\nScrollSpeedX=-2000"},
        {"house.ent", "OBuildingProto\nModel=house\n[Positions]\nChimneyX=4"},
        {"tavern.ent", "OBuildingProto\nModel=tavern\nMiniGame=taverngame"},
    };
    std::string list = "[ent]\nNum=7\n";
    for (int i = 0; i < 7; i++) {
        fuzzWriteText(data + "entities/" + files[i][0],
                      std::string("[Base]\nClass=") + files[i][1] + "\n");
        list += "0" + std::to_string(i) + "=entities/" + files[i][0] + "\n";
    }
    fuzzWriteText(data + "entities/entities.dat", list);
    gEntityProtoRegistry = new OEntityProtoRegistry;
}

bool Load(OWorld& world, const std::string& path) {
    gProfile.LoadError = false;
    FILE* file = fopen(path.c_str(), "rb");
    Check(file != nullptr);
    world.LoadMissionDuring(file);
    fclose(file);
    return !gProfile.LoadError;
}

OWorld& NewWorld(OWorld& world) {
    world.width = 800;
    world.height = 600;
    return world;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUp();
    const std::string& path = writeFuzzFile(data, size);
    OWorld world;
    bool loaded = Load(NewWorld(world), path);
    Check(world.units.count <= 4096 && world.backGrounds.count <= 4096);
    Check(world.postEffects.count <= 4096 && world.buildings.count <= 4096);
    Check(world.jobs.size() <= 4096);
    Check(world.unitsToDraw.size() == size_t(world.units.live));
    if (!loaded)
        return 0;

    const std::string text = fuzzSaved(world);
    const std::string& again =
        writeFuzzFile(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    OWorld copy;
    Check(Load(NewWorld(copy), again));
    Check(fuzzSaved(copy) == text);

    gProfile.RenderThisStep = true;
    for (int tick = 0; tick < 3; tick++) {
        world.GameRefresh();
        world.Render();
    }
    return 0;
}
