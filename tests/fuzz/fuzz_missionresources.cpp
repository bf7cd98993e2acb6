// A mission's "resources_01.ini" on arbitrary bytes, read by the world as a mission loads it:
// the opening stock, the fifteen build costs and the intro and outro characters (whose
// prototypes are then looked up in a registry that knows a man and a queen). Whatever the values,
// every counter opens at 0 or above and the well at most its limit, the names fit the reader's
// 299 characters, and every build cost is then asked, paid from the stock when affordable and
// capped as the resource bar does, leaving every counter at 0 or above.

#include "FuzzCheck.h"
#include "FuzzRegistry.h"
#include "OProfile.h"
#include "OWorld.h"

#include <cstdint>
#include <string>

namespace {

const std::string& ResourcesPath() {
    static const std::string path = [] {
        const std::string data = fuzzAppFolder("missionresources") + "/data/";
        fuzzMakeRegistry(data, {
                                   {"man.ent", "OUnitProto\nModel=man"},
                                   {"queen01.ent", "OUnitProto\nModel=queen"},
                               });
        return data + "missions/01/resources_01.ini";
    }();
    return path;
}

const eResource kCounted[] = {RESOURCE_GOLD, RESOURCE_STONE, RESOURCE_WOOD,
                              RESOURCE_MEAL, RESOURCE_FLOUR, RESOURCE_WATER};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzWriteText(ResourcesPath(), std::string(reinterpret_cast<const char*>(data), size));
    gProfile.ClearBeforeMission();
    OWorld world;
    world.LoadMissionProperties(1);

    Check(gProfile.Resources.Water <= sResources::MAX_WATER);
    for (int r = 0; r < RESOURCE_COUNT; r++)
        Check(gProfile.Resources.Get(eResource(r)) >= 0);
    for (const std::string* name :
         {&gProfile.IntroNPC01, &gProfile.IntroNPC02, &gProfile.OutroNPC01, &gProfile.OutroNPC02})
        Check(name->size() <= 299);

    sResources stock = gProfile.Resources;
    for (const eResource resource : kCounted)
        stock.Set(resource, stock.Get(resource));
    for (const sBuildCost& cost : gProfile.BuildCosts) {
        if (stock.Spend(cost.Stock()))
            for (const eResource resource : kCounted)
                Check(stock.Get(resource) >= 0);
        stock.Pay(cost.Stock());
        for (const eResource resource : kCounted)
            Check(stock.Get(resource) >= 0 && stock.Cap(resource) <= sResources::Limit(resource));
    }
    return 0;
}
