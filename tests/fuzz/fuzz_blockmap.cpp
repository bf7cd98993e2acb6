// The walkability maps of a mission on arbitrary bytes, loaded by the world as a mission loads
// them. The first byte chooses the file the rest of the input is: 0 "blockmap_01.dat" (no palace
// map), 1 "blockmap_palace_01.dat" beside a plain map of free cells, 2 the palace map without a
// plain one (then neither loads). Whatever the bytes, every cell is free or blocked as its
// character says, and a route found over the map in force crosses free cells only.

#include "FuzzCheck.h"
#include "FuzzDataFolder.h"
#include "OPathFinder.h"
#include "OProfile.h"
#include "OWorld.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::string& MissionFolder() {
    static const std::string folder = fuzzAppFolder("blockmap") + "/data/missions/01/";
    return folder;
}

// Whether a loaded map holds the cells of text as the file's reader reads them: '1' blocked,
// anything else free, its first 1200 characters, the last one repeated to the end.
bool HoldsText(const uint8_t (&map)[OWorld::MAP_CELLS], const std::string& text) {
    for (int cell = 0; cell < OWorld::MAP_CELLS; cell++) {
        const char c = text.empty() ? ' ' : text[std::min(size_t(cell), text.size() - 1)];
        if (map[cell] != (c == '1' ? 1 : 0))
            return false;
    }
    return true;
}

bool AllBlocked(const uint8_t (&map)[OWorld::MAP_CELLS]) {
    for (uint8_t cell : map)
        if (cell != 1)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int choice = 0;
    std::string text;
    const std::string& folder = MissionFolder();
    if (!fuzzChosenFile(data, size, 3, folder, choice, text))
        return 0;
    if (choice == 0) {
        fuzzWriteText(folder + "blockmap_01.dat", text);
    } else {
        fuzzWriteText(folder + "blockmap_palace_01.dat", text);
        if (choice == 1)
            fuzzWriteText(folder + "blockmap_01.dat", std::string(OWorld::MAP_CELLS, '0'));
    }

    OWorld world;
    world.LoadBlockMap(1);
    const std::string readable = text.substr(0, size_t(OWorld::MAP_CELLS));
    switch (choice) {
    case 0:
        Check(HoldsText(world.blockMap, readable) && AllBlocked(world.palaceBlockMap));
        break;
    case 1:
        Check(HoldsText(world.blockMap, "0") && HoldsText(world.palaceBlockMap, readable));
        break;
    default:
        Check(AllBlocked(world.blockMap) && AllBlocked(world.palaceBlockMap));
        break;
    }

    // Routes over the map in force: between corners, and between two cells the input names.
    gProfile.Buildings.PalacePhase = choice == 0 ? 0 : 1;
    world.width = 800;
    world.height = 600;
    world.pathFinder->SetWorldSize(800, 600);
    const uint8_t* cells = world.GetBlockedCells();
    Check(cells == (choice == 0 ? world.blockMap : world.palaceBlockMap));
    const uint8_t a = size > 1 ? data[1] : 0, b = data[size - 1];
    const pos2 ends[][2] = {
        {{10, 10}, {790, 590}},
        {{790, 10}, {10, 590}},
        {{float(a % 40) * 20 + 10, float(a / 40 % 30) * 20 + 10},
         {float(b % 40) * 20 + 10, float(b * 7 % 30) * 20 + 10}},
    };
    for (const auto& [from, to] : ends) {
        if (!world.pathFinder->FindPath(from, to))
            continue;
        Check(!world.IsBlockedPos(from));
        std::vector<pos2> route;
        world.pathFinder->GetWayPoints(route);
        for (const pos2& point : route)
            Check(!world.IsBlockedPos(point));
    }
    gProfile.Buildings.PalacePhase = 0;
    return 0;
}
