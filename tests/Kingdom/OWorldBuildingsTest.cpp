// The world's buildings: the lookups the people, the script and the game view make, the orders
// that un-freeze and freeze sites, the workers a construction queues, clicks near buildings,
// the three drawing passes in the world's order, and the buildings of the sample missions.

#include "BuildingKit.h"
#include "OUnit.h"
#include "SaveText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Adds nothing to BuildingKit; it only gives these tests their own suite name.
class WorldBuildings : public BuildingKit {};

// A default-made identifier, which every lookup below is expected to return when it finds nothing.
const sEntityIdentifier kNone{};

// Builds the identifier a lookup should return for this building, from its id.
sEntityIdentifier Id(const OBuilding* building) {
    return {ENTITY_BUILDING, building->id};
}

TEST_F(WorldBuildings, FindsTheTavernThePalaceAndBuildingsByName) {
    OBuilding* frozenTavern = Place("tavern.ent", "Tavern");
    // Place gives a frozen building: the tavern lookup skips it, while the palace lookup does not
    // care.
    EXPECT_EQ(world.GetTavern(), kNone) << "a frozen tavern is not open";
    OBuilding* palace = Place("palace.ent", "Palace");
    EXPECT_EQ(world.GetPalace(), Id(palace)) << "frozen or not";
    EXPECT_EQ(world.GetBuildingByScriptName("Tavern"), Id(frozenTavern));
    EXPECT_EQ(world.GetBuildingByScriptName("tavern"), kNone) << "names are exact";
    // The ordered tavern is not frozen, so the tavern lookup now finds it even though the frozen
    // one was made first.
    OBuilding* tavern = Order("tavern.ent", 0, "Tavern2");
    EXPECT_EQ(world.GetTavern(), Id(tavern));
    EXPECT_EQ(world.GetSpecialBuilding(), kNone);
    OBuilding* special = Place("special.ent", "Special");
    OBuilding* vortex = Place("wortex.ent", "Wortex");
    EXPECT_EQ(world.GetSpecialBuilding(), Id(special)) << "special buildings start unfrozen";
    EXPECT_EQ(world.GetSpecialWortex(), Id(vortex));
    // Freezing the vortex hides it from its lookup, unlike the palace.
    vortex->Freeze(true);
    EXPECT_EQ(world.GetSpecialWortex(), kNone);
    // The people find them through the world's interface.
    IWorld& people = world;
    EXPECT_EQ(people.GetTavern(), Id(tavern));
    EXPECT_EQ(people.GetPalace(), Id(palace));
    EXPECT_EQ(world.GetEntity(Id(tavern)), tavern);
}

// The first building in slot order bearing a script name, read off the list itself.
int FirstByScan(OWorld& world, const std::string& name) {
    // Walks slots 0 to count-1, skips freed ones and returns the first slot with exactly this
    // name, or -1; the test takes that slot as the building's id.
    for (int i = 0; i < world.buildings.count; i++) {
        if (world.buildings.IsValid(i) && world.buildings[i]->ScriptName == name)
            return i;
    }
    return -1;
}

// The lookups by script name follow every change of the buildings: after each step the world
// answers what a walk over its slots finds, and each case ends at the slots it names.
TEST_F(WorldBuildings, TheFirstBuildingOfAScriptNameInSlotOrderIsFoundAfterEveryChange) {
    // REST moves the application clock on, KEEP saves the world as text and RESTORE loads that
    // text back into the same world.
    enum Op { ADD, REMOVE, FREEZE, UNFREEZE, REST, KEEP, RESTORE };
    struct Step {
        Op op;
        // Defaults let a step be written as just its op, as {REST} or {KEEP}.
        const char* name = nullptr; // ADD: the script name
        int slot = -1;              // REMOVE, FREEZE, UNFREEZE
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int palace, mill; // the slots found at the end
    };
    // Worked example, "a freed slot still resting": House goes to 0 and Palace to 1; removing 0
    // without a rest sends the new Palace to slot 2, so the palace found stays at 1 and there is
    // no mill. After a REST, as in the next case, the newcomer takes slot 0 and is found first.
    const Case cases[] = {
        {"none yet", {}, -1, -1},
        {"the first of two",
         {{ADD, "Mill"}, {ADD, "Palace"}, {ADD, "Palace"}, {ADD, "Mill"}},
         1,
         0},
        {"the first removed, the second found",
         {{ADD, "Palace"}, {ADD, "Mill"}, {ADD, "Palace"}, {REMOVE, nullptr, 0}},
         2,
         1},
        {"the only one removed", {{ADD, "Palace"}, {ADD, "Mill"}, {REMOVE, nullptr, 1}}, 0, -1},
        {"frozen or not",
         {{ADD, "Palace"}, {ADD, "Mill"}, {UNFREEZE, nullptr, 0}, {FREEZE, nullptr, 0}},
         0,
         1},
        {"a freed slot still resting is not taken: the new one comes last",
         {{ADD, "House"}, {ADD, "Palace"}, {REMOVE, nullptr, 0}, {ADD, "Palace"}},
         1,
         -1},
        {"a freed slot taken again puts the newcomer first",
         {{ADD, "Mill"},
          {ADD, "House"},
          {ADD, "Palace"},
          {REMOVE, nullptr, 0},
          {REST},
          {ADD, "Palace"}},
         0,
         -1},
        {"a newcomer in a freed slot before the one there",
         {{ADD, "House"},
          {ADD, "Mill"},
          {REMOVE, nullptr, 0},
          {REST},
          {ADD, "Mill"},
          {ADD, "Palace"}},
         2,
         0},
        {"loaded from a save: the names are read after the slots are taken",
         {{ADD, "House"}, {ADD, "Palace"}, {ADD, "Mill"}, {KEEP}, {RESTORE}},
         1,
         2},
        {"a save loaded over other buildings found before",
         {{ADD, "Palace"},
          {ADD, "House"},
          {ADD, "Mill"},
          {KEEP},
          {REMOVE, nullptr, 0},
          {REMOVE, nullptr, 2},
          {REST},
          {ADD, "Mill"},
          {ADD, "Palace"},
          {RESTORE}},
         0,
         2},
        {"a save with empty slots",
         {{ADD, "Mill"}, {ADD, "House"}, {ADD, "Palace"}, {REMOVE, nullptr, 0}, {KEEP}, {RESTORE}},
         2,
         -1},
    };
    // "Nobody" is never given to a building, so its lookup must answer none at every step.
    const char* const names[] = {"Palace", "Mill", "House", "Nobody"};
    for (const Case& c : cases) {
        // Each case starts from an empty world, so its slots begin at 0.
        world.RemoveAllEntities();
        std::string kept;
        for (size_t i = 0; i < c.steps.size(); i++) {
            const Step& step = c.steps[i];
            // Only steps with a slot fetch a building, and they do it before the step runs; for
            // the rest it stays null.
            OBuilding* building = step.slot >= 0 ? world.buildings[step.slot] : nullptr;
            switch (step.op) {
            case ADD:
                Place("house.ent", step.name);
                break;
            case REMOVE:
                world.RemoveEntityFromDim(building);
                break;
            case FREEZE:
            case UNFREEZE:
                building->Freeze(step.op == FREEZE);
                break;
            case REST: // long enough for a freed slot to be handed out again
                kingdom.folders.app->advanceMilliseconds(1001);
                break;
            case KEEP:
                kept = SavedText(world);
                break;
            case RESTORE:
                // ASSERT returns from the whole test body, so a failed load ends every remaining
                // case, not just this one.
                ASSERT_TRUE(LoadsFromText(world, kept)) << c.what;
                break;
            }
            // The lookups are compared with the scan after every step, not only at the end, so a
            // wrong answer between steps is reported with its case, step and name.
            for (const char* name : names) {
                const int slot = FirstByScan(world, name);
                const sEntityIdentifier expected =
                    slot == -1 ? kNone : sEntityIdentifier{ENTITY_BUILDING, slot};
                EXPECT_EQ(world.GetBuildingByScriptName(name), expected)
                    << c.what << ", step " << i << ": " << name;
            }
            // The palace lookup must agree with a scan for "Palace" too.
            EXPECT_EQ(world.GetPalace().id, FirstByScan(world, "Palace")) << c.what << ", " << i;
        }
        EXPECT_EQ(world.GetPalace().id, c.palace) << c.what;
        EXPECT_EQ(world.GetBuildingByScriptName("Mill").id, c.mill) << c.what;
    }
    // A null name finds nothing.
    EXPECT_EQ(world.GetBuildingByScriptName(nullptr), kNone);
    world.RemoveAllEntities();
    EXPECT_EQ(world.GetPalace(), kNone) << "all removed";
    EXPECT_EQ(world.GetBuildingByScriptName("Mill"), kNone) << "all removed";
}

TEST_F(WorldBuildings, OrdersUnfreezeAndFreezeSitesByNamePartAndNumber) {
    // The third argument sets the building number that the freeze and unfreeze orders match on.
    OBuilding* house1 = Place("house.ent", "House01", 1);
    OBuilding* house2 = Place("house.ent", "House02", 2);
    OBuilding* farm2 = Place("farm.ent", "Farm02", 2);
    // No house has number 3, so nothing is unfrozen.
    EXPECT_EQ(world.UnFreezeBuilding("house", 3), kNone);
    // A fragment of the name is enough: "ouse" with number 2 unfreezes house 2 and leaves house 1
    // frozen.
    EXPECT_EQ(world.UnFreezeBuilding("ouse", 2), Id(house2));
    EXPECT_FALSE(house2->IsFrozen());
    EXPECT_TRUE(house1->IsFrozen());
    EXPECT_EQ(world.UnFreezeBuilding("house", 2), kNone) << "not frozen any more";

    // A farm on house 2's site: the house is frozen for good.
    EXPECT_EQ(world.UnFreezeBuilding("farm", 2), Id(farm2));
    // Freezing house 2 after the farm on its site was unfrozen also clears canUnfreeze, so the
    // next unfreeze order for it answers none.
    EXPECT_EQ(world.FreezeBuilding("house", 2), Id(house2));
    EXPECT_TRUE(house2->IsFrozen());
    EXPECT_FALSE(house2->canUnfreeze);
    EXPECT_EQ(world.UnFreezeBuilding("house", 2), kNone);
    EXPECT_EQ(world.FreezeBuilding("house", 2), kNone) << "already frozen";
    // House 1, on another site, can still be unfrozen.
    EXPECT_EQ(world.UnFreezeBuilding("house", 1), Id(house1));
}

TEST_F(WorldBuildings, AConstructionQueuesBuildersAndTransportWorkers) {
    struct Case {
        const char* proto;
        size_t builders, transport;
    };
    // Builders and transport workers each kind queues: a house two and two, a saw mill four and
    // four, the special building and the vortex four builders and no transport.
    const Case cases[] = {
        {"house.ent", 2, 2},
        {"sawmill.ent", 4, 4},
        {"special.ent", 4, 0},
        {"wortex.ent", 4, 0},
    };
    for (const Case& c : cases) {
        // The queue is cleared for each kind, so the counts belong to one site.
        world.jobs.clear();
        OBuilding* site = Place(c.proto);
        world.AddBuildingWorkers(Id(site));
        size_t builders = 0, transport = 0;
        for (const OWorld::sJob& job : world.jobs) {
            EXPECT_EQ(job.target, Id(site));
            builders += job.state == JOB_BUILDER ? 1 : 0;
            transport += job.state == JOB_TRANSPORT_WORKER ? 1 : 0;
        }
        EXPECT_EQ(builders, c.builders) << c.proto;
        EXPECT_EQ(transport, c.transport) << c.proto;
        EXPECT_EQ(world.jobs.size(), c.builders + c.transport) << c.proto;
    }
    world.jobs.clear();
    // Id 99 names no building and the second id names a unit; neither may queue any job.
    world.AddBuildingWorkers({ENTITY_BUILDING, 99});
    world.AddBuildingWorkers({ENTITY_UNIT, 0});
    EXPECT_TRUE(world.jobs.empty()) << "only a building in use";
}

TEST_F(WorldBuildings, AClickFindsTheNearestBuildingWithin50Pixels) {
    OBuilding* mill = Order("sawmill.ent", 100);
    const pos2 at{mill->position.x, mill->position.y};
    struct Case {
        pos2 click;
        int type;
    };
    // The trailing numbers are squared distances: 30²+30² is 1800 and 49² is 2401, both inside;
    // 50² is 2500 and 40²+40² is 3200, both outside, so exactly 50 pixels already misses.
    const Case cases[] = {
        {at, MINIGAME_SAWMILL},
        {{at.x + 30, at.y + 30}, MINIGAME_SAWMILL}, // 1800
        {{at.x + 49, at.y}, MINIGAME_SAWMILL},      // 2401
        {{at.x + 50, at.y}, MINIGAME_NONE},         // 2500
        {{at.x + 40, at.y - 40}, MINIGAME_NONE},    // 3200
    };
    for (const Case& c : cases) {
        EXPECT_EQ(world.GetNearestBuildingMiniGameType(c.click), c.type) << c.click.x;
        EXPECT_EQ(world.GetNearestBuildingID(c.click), c.type ? Id(mill) : kNone) << c.click.x;
    }
    // Unfinished buildings do not open their game, farms excepted.
    mill->percent = 99;
    EXPECT_EQ(world.GetNearestBuildingMiniGameType(at), MINIGAME_NONE);
    EXPECT_EQ(world.GetNearestBuildingID(at), Id(mill)) << "a potion may still reach it";
    OBuilding* farm = Order("farm.ent", 10);
    const pos2 field{farm->position.x, farm->position.y};
    // A farm at 10 percent still opens its game.
    EXPECT_EQ(world.GetNearestBuildingMiniGameType(field), MINIGAME_FARM);
    // A pirated building answers with the locked sound.
    farm->pirated = true;
    // A pirated farm opens nothing and plays the locked sound exactly once.
    EXPECT_EQ(world.GetNearestBuildingMiniGameType(field), MINIGAME_NONE);
    EXPECT_EQ(Played(SOUND_LOCKED), 1u);
    // Frozen buildings are not there.
    farm->Freeze(true);
    // With both frozen, even a click on the farm finds no building.
    mill->Freeze(true);
    EXPECT_EQ(world.GetNearestBuildingID(field), kNone);
}

TEST_F(WorldBuildings, TheWorldDrawsTheBuildingsThreePassesAroundThePeopleAndSavesThem) {
    OBuilding* site = Place("house.ent", "House01");
    site->arrowShown = true;
    OBuilding* mill = Order("sawmill.ent", 100, "SawMill");
    // A finished mill must accept orb type 2; zeroing productionTicks lets one render end the orb.
    ASSERT_TRUE(mill->StartOrb(2));
    mill->productionTicks = 0;
    world.Render();
    EXPECT_EQ(mill->orbType, 0) << "the third pass ends the orb";
    EXPECT_GT(site->arrowAlpha, 0) << "and moves the arrow, also of a frozen site";

    const std::string saved = SavedText(world);
    // The two fragments pin the exact layout of the house's and the mill's records in the saved
    // text.
    EXPECT_NE(saved.find("2\n1\nhouse.ent\n1\n"), std::string::npos);
    EXPECT_NE(saved.find("1\nsawmill.ent\n0\n"), std::string::npos);
    OWorld copy;
    copy.width = 800;
    copy.height = 600;
    // The copy needs a size before loading; saving it again must give back the same text, byte for
    // byte.
    ASSERT_TRUE(LoadsFromText(copy, saved));
    ASSERT_EQ(copy.buildings.live, 2);
    EXPECT_EQ(copy.buildings[0]->ScriptName, "House01");
    EXPECT_TRUE(copy.buildings[0]->IsFrozen());
    EXPECT_EQ(copy.buildings[1]->percent, 100);
    EXPECT_EQ(SavedText(copy), saved);
}

TEST(SampleBuildings, TheFirstMissionPlacesAHouseAFarmOnItsSiteAndTheSawMill) {
    // Only the people, buildings and world data are generated for these missions.
    KingdomHarness kingdom{{"people", "buildings", "world"}};
    gProfile.Mission = 1;
    OWorld world;
    world.LoadEntities(1);
    // Mission 1 holds three buildings, checked in slot order, all frozen at the start.
    ASSERT_EQ(world.buildings.live, 3);
    struct Expected {
        const char* proto;
        const char* script;
        int number;
    };
    const Expected expected[] = {
        {"house.ent", "House01", 1},
        {"farm.ent", "Farm01", 1},
        {"sawmill.ent", "SawMill", 1},
    };
    for (int i = 0; i < 3; i++) {
        OBuilding* building = world.buildings[i];
        EXPECT_EQ(building->proto->name, expected[i].proto);
        EXPECT_EQ(building->ScriptName, expected[i].script);
        EXPECT_EQ(building->BuildingNumber, expected[i].number);
        EXPECT_TRUE(building->IsFrozen());
    }
    EXPECT_EQ(world.buildings[0]->proto->Builders, 2u);
    EXPECT_EQ(world.buildings[0]->proto->ConstructionTime, 10u);
    EXPECT_EQ(world.buildings[0]->proto->miniGameType, MINIGAME_NONE);
    // The farm stands on the house's site.
    EXPECT_NEAR(world.buildings[1]->position.x, world.buildings[0]->position.x, 8);
    EXPECT_TRUE(world.buildings[1]->proto->hasTrees);
    EXPECT_EQ(world.buildings[1]->proto->gardenSprites.sprites.size(), 3u);

    // The second mission places every kind, each prototype with its pictures and effects.
    OWorld every;
    every.LoadEntities(2);
    std::vector<std::string> kinds;
    for (int i = 0; i < every.buildings.count; i++) {
        const OBuildingProto* proto = every.buildings[i]->proto;
        // Each kind is kept once, in the order first met; the second mission must show eleven
        // kinds.
        if (std::find(kinds.begin(), kinds.end(), proto->name) == kinds.end())
            kinds.push_back(proto->name);
        // Only special buildings may lack a low sprite.
        EXPECT_TRUE(proto->lowSprite.IsValid() || proto->SpecialBuilding) << proto->name;
        EXPECT_EQ(proto->constructionLow.size(), 5u);
        EXPECT_TRUE(proto->commonWarningIcon.IsValid() && proto->arrowSprite.IsValid());
    }
    EXPECT_EQ(kinds.size(), 11u);
    EXPECT_TRUE(every.GetPalace().id != -1);
    EXPECT_NE(every.GetSpecialBuilding(), kNone);
    EXPECT_NE(every.GetSpecialWortex(), kNone);
    // Each named effect must exist as a regular file in the data folder.
    for (const char* effect :
         {"chimney", "build_start", "pirate_spline", "wortex_boom", "palace_build_dust",
          "palace_completed", "pirate_building_01", "pirate_building_06"})
        EXPECT_TRUE(std::filesystem::is_regular_file(
            kingdom.folders.Data(std::string("effects/") + effect + ".pfx")))
            << effect;
}

} // namespace
