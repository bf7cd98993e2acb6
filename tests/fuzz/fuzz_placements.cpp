// A mission's placement files on arbitrary bytes, read by the world as a mission loads them. The
// first byte chooses the file the rest of the input is: 0 "backgrounds_01.ini" (scenery), 1
// "buildings_01.ini", 2 "posteffects_01.ini" (foreground objects); the other two are missing.
// The registry knows two pieces of scenery, the airship, a house, a farm, a tavern, a palace and
// a man (no pictures). Whatever the placements, only the chosen list fills, with at most one
// entity per section, and the world's look-ups by name and number, its ticks and its frames
// then run on them.

#include "FuzzCheck.h"
#include "FuzzRegistry.h"
#include "OProfile.h"
#include "OWorld.h"

#include <cstdint>
#include <string>

namespace {

const char* const kFiles[] = {"backgrounds_01.ini", "buildings_01.ini", "posteffects_01.ini"};

// The mission's "entities/" folder, with the registry made on first use.
const std::string& PlacementFolder() {
    static const std::string folder = [] {
        const std::string data = fuzzAppFolder("placements") + "/data/";
        fuzzMakeRegistry(
            data,
            {
                {"island_01.ent", "OBackGroundProto\nModel=island"},
                {"menu_cloud01.ent", "OBackGroundProto\nModel=cloud\nScrollSpeedX=-400\n"
                                     "SelfFreeze=1"},
                {"icd_ship_big.ent", "OPostEffectProto\nModel=icd_ship_big\nScrollSpeedX=-2000"},
                {"house.ent", "OBuildingProto\nModel=house"},
                {"farm.ent", "OBuildingProto\nModel=farm\nMiniGame=farmgame"},
                {"tavern.ent", "OBuildingProto\nModel=tavern"},
                {"palace.ent", "OBuildingProto\nModel=palace\nSpecial=1"},
                {"man.ent", "OUnitProto\nModel=man"},
            });
        fuzzKeepListings();
        return data + "missions/01/entities/";
    }();
    return folder;
}

// How many sections "01", "02"... the text could hold at most: one per '['.
size_t Sections(const std::string& text) {
    size_t n = 0;
    for (char c : text)
        n += c == '[' ? 1 : 0;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int choice = 0;
    std::string text;
    if (!fuzzChosenFile(data, size, 3, PlacementFolder(), choice, text))
        return 0;
    fuzzWriteText(PlacementFolder() + kFiles[choice], text);

    gProfile.ClearBeforeMission();
    OWorld world;
    world.width = 800;
    world.height = 600;
    world.LoadEntities(1);
    const int placed[] = {world.backGrounds.live, world.buildings.live, world.postEffects.live};
    for (int list = 0; list < 3; list++)
        Check(list == choice ? size_t(placed[list]) <= Sections(text) : placed[list] == 0);
    Check(world.units.live == 0);

    // The look-ups a mission makes by the placed names and numbers, then ticks and frames.
    for (unsigned number = 0; number <= 5; number++) {
        world.UnFreezeBuilding("house", number);
        world.FreezeBuilding("farm", number);
    }
    world.GetPalace();
    world.GetTavern();
    world.GetNearestBuildingID({400, 300});
    world.UnFreezeBackGround("cloud");
    world.UnFreezePostEffect("ship");
    gProfile.RenderThisStep = true;
    for (int tick = 0; tick < 3; tick++) {
        world.GameRefresh();
        world.Render();
    }
    return 0;
}
