// Loading a mission's files: the walkability maps, the placements, the resources file and the
// texts, and the sample mission 01 as a whole.

#include "OWorld.h"

#include "FakeRunningGame.h"
#include "KingdomHarness.h"
#include "LogCapture.h"
#include "OBackGround.h"
#include "OBackGroundProto.h"
#include "OPostEffect.h"
#include "OPostEffectProto.h"
#include "OUnit.h"
#include "OUnitProto.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The blocked cells of a map as 30 rows of 40 characters, '#' blocked.
std::vector<std::string> Rows(const uint8_t (&map)[OWorld::MAP_CELLS]) {
    std::vector<std::string> rows;
    for (int r = 0; r < OWorld::MAP_ROWS; r++) {
        std::string row;
        for (int c = 0; c < OWorld::MAP_COLUMNS; c++)
            row += map[r * OWorld::MAP_COLUMNS + c] ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

std::string Repeat(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; i++)
        text += part;
    return text;
}

TEST(BlockMap, EveryCharacterIsACellAndAShortFileRepeatsItsLast) {
    const std::string free40(40, '0'), blocked40(40, '1');
    struct Case {
        const char* what;
        std::string text;
        int firstBlocked; // cells before it free, from it on blocked; -1: follow `pattern`
        std::vector<int> blocked;
    };
    std::string lined;
    for (int r = 0; r < 30; r++)
        lined += (r == 0 ? blocked40 : free40) + "\n";
    const Case cases[] = {
        {"1200 without breaks", Repeat(blocked40, 11) + Repeat(free40, 19), 0, {}},
        {"lines of 40 with breaks", lined, -1, {}},
        {"600 ending in '1'", std::string(599, '0') + "1", 599, {}},
        {"empty", "", 1200, {}},
        {"longer than 1200", std::string(1200, '0') + "1111", 1200, {}},
        {"other characters are free", std::string(1200, 'x'), 1200, {}},
    };
    for (const Case& c : cases) {
        uint8_t map[OWorld::MAP_CELLS];
        std::fill(std::begin(map), std::end(map), uint8_t(7));
        OWorld::ParseBlockMap(c.text, map);
        if (std::string(c.what) == "1200 without breaks") {
            for (int cell = 0; cell < OWorld::MAP_CELLS; cell++)
                EXPECT_EQ(map[cell], cell < 440 ? 1 : 0) << cell;
            continue;
        }
        if (c.firstBlocked >= 0) {
            for (int cell = 0; cell < OWorld::MAP_CELLS; cell++)
                ASSERT_EQ(map[cell], cell >= c.firstBlocked ? 1 : 0) << c.what << " " << cell;
            continue;
        }
        // With breaks the rows slip: row 0 is the first line; row 1 starts with its break, so
        // its 40 cells are the break and 39 of line 2, and each row starts one further on.
        std::vector<std::string> rows = Rows(map);
        EXPECT_EQ(rows[0], std::string(40, '#'));
        EXPECT_EQ(rows[1], std::string(40, '.'));
        // The 1200 characters end 30 characters into the 30th line.
        EXPECT_EQ(rows[29], std::string(40, '.'));
    }
}

class MissionFiles : public testing::Test {
protected:
    // The scenery class with a pivot and the airship class.
    MissionFiles() {
        kingdom.folders.WriteData("entities/a.ent", "[Base]\nClass=OBackGroundProto\nModel=a\n"
                                                    "[Positions]\nPivotX=10\nPivotY=20\n");
        kingdom.folders.WriteData("entities/b.ent", "[Base]\nClass=OBackGroundProto\nModel=b\n");
        kingdom.folders.WriteData("entities/ship.ent", "[Base]\nClass=OPostEffectProto\nModel=s\n");
        kingdom.ListPrototypes(
            {"entities/a.ent", "entities/b.ent", "entities/ship.ent", "entities/units/man.ent"});
    }
    void Write(const std::string& name, const std::string& text) {
        kingdom.folders.WriteData(name, text);
    }

    KingdomHarness kingdom{{"people"}};
    OWorld world;
};

TEST_F(MissionFiles, BothMapsAreReadOnlyWhenTheFirstIsThere) {
    const std::string half = std::string(600, '0') + std::string(600, '1');
    struct Case {
        const char* what;
        const char* map;
        const char* palace;
        int mapBlocked, palaceBlocked; // blocked cells of each
    };
    const Case cases[] = {
        {"both", "0", "1", 0, 1200},
        {"no palace map", "0", nullptr, 0, 1200},
        {"no map", nullptr, "0", 1200, 1200},
        {"half", "half", "0", 600, 0},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(kingdom.folders.Data("missions"));
        if (c.map)
            Write("missions/07/blockmap_07.dat", c.map == std::string("half") ? half : c.map);
        if (c.palace)
            Write("missions/07/blockmap_palace_07.dat", c.palace);
        OWorld fresh;
        fresh.LoadBlockMap(7);
        int mapBlocked = 0, palaceBlocked = 0;
        for (int cell = 0; cell < OWorld::MAP_CELLS; cell++) {
            mapBlocked += fresh.blockMap[cell];
            palaceBlocked += fresh.palaceBlockMap[cell];
        }
        EXPECT_EQ(mapBlocked, c.mapBlocked) << c.what;
        EXPECT_EQ(palaceBlocked, c.palaceBlocked) << c.what;
    }
}

// A map that does not give its 1200 cells is said once in the log, with what that does to the
// maps; whole maps say nothing.
TEST_F(MissionFiles, AMapThatDoesNotReadIsSaidInTheLog) {
    const std::string whole(1200, '0');
    const std::string map = "missions/07/blockmap_07.dat";
    const std::string palace = "missions/07/blockmap_palace_07.dat";
    struct Case {
        const char* what;
        const char* mapText; // null: no file
        const char* palaceText;
        std::vector<std::pair<std::string, std::string>> logged; // file, reason
    };
    const Case cases[] = {
        {"both whole", "whole", "whole", {}},
        {"no map", nullptr, "whole", {{map, "missing; both maps keep every cell blocked"}}},
        {"no palace map",
         "whole",
         nullptr,
         {{palace, "missing; the palace map keeps every cell blocked"}}},
        {"an empty map", "", "whole", {{map, "empty; every cell is free"}}},
        {"a map cut short",
         "whole",
         "0101",
         {{palace, "holds 4 of its 1200 cells; its last one stands for the rest"}}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(kingdom.folders.Data("missions"));
        auto text = [&](const char* given) {
            return given == std::string("whole") ? whole : given;
        };
        if (c.mapText)
            Write(map, text(c.mapText));
        if (c.palaceText)
            Write(palace, text(c.palaceText));
        LogCapture log;
        OWorld fresh;
        fresh.LoadBlockMap(7);
        std::vector<std::string> expected;
        for (const auto& [file, reason] : c.logged)
            expected.push_back("File \"" + kingdom.folders.Data(file) + "\": " + reason);
        EXPECT_EQ(log.messages(), expected) << c.what;
    }
    // A folder in place of the map is refused as the file reader refuses it.
    std::filesystem::remove_all(kingdom.folders.Data("missions"));
    std::filesystem::create_directories(kingdom.folders.Data(map));
    LogCapture log;
    OWorld fresh;
    fresh.LoadBlockMap(7);
    EXPECT_EQ(log.messagesWith("blockmap_07.dat").size(), 1u);
    EXPECT_EQ(fresh.blockMap[0], 1);
}

TEST_F(MissionFiles, PlacementsStopAtTheFirstSectionWithoutAPrototype) {
    Write("missions/03/entities/backgrounds_03.ini",
          "[01]\nProto=A.ENT\nWindowPosX=100\nWindowPosY=50\nFrozen=true\n"
          "[02]\nProto=nothing.ent\n"
          "[03]\nProto=b.ent\nWindowPosX=-30\n"
          "[05]\nProto=a.ent\n");
    Write("missions/03/entities/posteffects_03.ini",
          "[01]\nProto=ship.ent\nWindowPosY=40\nFrozen=1\n[02]\nProto=ship.ent\n[04]\nProto=ship."
          "ent\n");
    // Scenery from the second section on is not read.
    Write("missions/03/entities/buildings_03.ini", "[01]\nProto=house.ent\nScriptName=House01\n");
    world.LoadEntities(3);
    ASSERT_EQ(world.backGrounds.live, 2);
    OBackGround* first = world.backGrounds[0];
    EXPECT_EQ(first->proto->name, "a.ent");
    EXPECT_EQ(first->position.x, 110); // WindowPos plus the pivot
    EXPECT_EQ(first->position.y, 70);
    EXPECT_TRUE(first->IsFrozen());
    EXPECT_EQ(world.backGrounds[1]->proto->name, "b.ent");
    EXPECT_EQ(world.backGrounds[1]->position.x, -30);
    EXPECT_FALSE(world.backGrounds[1]->IsFrozen());
    ASSERT_EQ(world.postEffects.live, 2);
    EXPECT_EQ(world.postEffects[0]->position.y, 40);
    EXPECT_TRUE(world.postEffects[0]->IsFrozen());
    EXPECT_FALSE(world.postEffects[1]->IsFrozen());
    // A placement of a prototype the registry lacks makes no building.
    EXPECT_EQ(world.buildings.live, 0);
    // Another mission's files are not this mission's.
    OWorld other;
    other.LoadEntities(30);
    EXPECT_EQ(other.backGrounds.live, 0);
}

TEST_F(MissionFiles, SceneryFoldersAreThoseOfThePlacedPrototypesEachOnceLoadingNothing) {
    Write("missions/03/entities/backgrounds_03.ini", "[01]\nProto=B.ENT\n[02]\nProto=nothing.ent\n"
                                                     "[03]\nProto=a.ent\n[04]\nProto=b.ent\n"
                                                     "[06]\nProto=ship.ent\n");
    struct Case {
        unsigned mission;
        std::vector<std::string> folders; // below the data folder
    };
    const Case cases[] = {
        {3, {"models/backgrounds/b", "models/backgrounds/a"}}, {4, {}}, // no placement file
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected;
        for (const std::string& folder : c.folders)
            expected.push_back(kingdom.folders.Data(folder));
        EXPECT_EQ(OWorld::BackGroundFolders(*gEntityProtoRegistry, c.mission), expected)
            << c.mission;
    }
    for (const auto& proto : gEntityProtoRegistry->GetList(PROTO_BACKGROUNDS))
        EXPECT_FALSE(proto->loaded) << proto->name << ": named, not loaded";
    // The registry asked, which need not be the program's yet (a loading screen's head start
    // plans with the one it reads).
    OEntityProtoRegistry* registry = gEntityProtoRegistry;
    gEntityProtoRegistry = nullptr;
    EXPECT_EQ(OWorld::BackGroundFolders(*registry, 3).size(), 2u)
        << "the registry asked, not the program's";
    gEntityProtoRegistry = registry;
}

TEST_F(MissionFiles, ResourcesCostsAndCharactersComeFromTheResourcesFile) {
    LogCapture log;
    Write("missions/02/resources_02.ini",
          "[InitResource]\nStone=5\nWood=6\nGold=7\nMeal=8\nFlour=9\nWater=250\n"
          "[FarmResource]\nStone=1\nWood=2\nGold=3\nPeople=4\n"
          "[SpecialWortexResource]\nGold=77\n"
          "[Intro]\nNPC01=man.ent\n[Outro]\nNPC02=woman.ent\n");
    gProfile.BuildCosts[0].Wood = 99;
    world.LoadMissionProperties(2);
    const OProfile::sResources& stock = gProfile.Resources;
    EXPECT_EQ(stock.Stone, 5);
    EXPECT_EQ(stock.Flour, 9);
    EXPECT_EQ(stock.Water, 100);
    EXPECT_EQ(gProfile.BuildCosts[0].Wood, 0); // the house: missing keys are 0
    EXPECT_EQ(gProfile.BuildCosts[1].Stone, 1);
    EXPECT_EQ(gProfile.BuildCosts[1].People, 4);
    EXPECT_EQ(gProfile.BuildCosts[14].Gold, 77);
    EXPECT_EQ(gProfile.IntroNPC01, "man.ent");
    EXPECT_EQ(gProfile.IntroNPC02, "");
    EXPECT_EQ(gProfile.OutroNPC02, "woman.ent");

    // An opening below 0 opens at 0, said once in the log with the file and the counters.
    Write("missions/04/resources_04.ini", "[InitResource]\nWater=-5\nGold=3\nMeal=-1\n");
    world.LoadMissionProperties(4);
    EXPECT_EQ(gProfile.Resources, (OProfile::sResources{3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(gProfile.IntroNPC01, "");
    EXPECT_EQ(log.messages(), std::vector<std::string>{
                                  "File \"" + kingdom.folders.Data("missions/04/resources_04.ini") +
                                  "\": [InitResource] opens below 0 (Meal -1, Water -5); "
                                  "opened at 0 instead"});

    // Without a resources file the costs and names stay as the last mission left them.
    gProfile.BuildCosts[3].Gold = 12;
    gProfile.OutroNPC01 = "woman.ent";
    world.LoadMissionProperties(5);
    EXPECT_EQ(gProfile.BuildCosts[3].Gold, 12);
    EXPECT_EQ(gProfile.OutroNPC01, "woman.ent");
}

TEST(SampleMission, LoadsIntoAWorldThatTicksAndDraws) {
    KingdomHarness kingdom{{"entities", "people", "texts", "world"}};
    gProfile.Mission = 1;
    gProfile.Resources.Gold = 5000;
    gProfile.IntroOutroState = 1;
    gProfile.Profiles = {{"Tester", 4}};
    gProfile.ActiveProfile = 0;
    std::filesystem::create_directories(kingdom.folders.Prefs("profiles/04"));
    OWorld world;
    world.Create(800, 600);

    // Its maps: rows 0 to 10 are sea, row 11 the shore, where nobody stands.
    EXPECT_TRUE(world.IsBlockedPos({400, 219}));
    EXPECT_TRUE(world.IsBlockedPos({400, 239}));
    EXPECT_FALSE(world.IsBlockedPos({400, 240}));
    // Its scenery and the frozen airship, its resources, characters and texts.
    ASSERT_EQ(world.backGrounds.live, 2);
    EXPECT_EQ(world.backGrounds[0]->proto->name, "island_01.ent");
    EXPECT_EQ(world.backGrounds[0]->proto->Width(), 800);
    ASSERT_EQ(world.postEffects.live, 1);
    OPostEffect* airship = world.postEffects[0];
    EXPECT_TRUE(airship->IsAirship());
    EXPECT_TRUE(airship->IsFrozen());
    EXPECT_GE(airship->proto->rope.GetHeight(), 232);
    EXPECT_EQ(gProfile.Resources.Gold, 50);
    EXPECT_EQ(gProfile.IntroOutroState, 0) << "a mission starts outside its intro";
    EXPECT_EQ(gProfile.IntroNPC01, "vavidado.ent");
    const auto& units = gEntityProtoRegistry->GetList(PROTO_UNITS);
    for (const auto& proto : units) {
        if (proto->name == "vavidado.ent" || proto->name == "zoverove.ent") {
            EXPECT_TRUE(proto->loaded) << proto->name << " is loaded before the airship needs it";
        }
    }
    EXPECT_EQ(gProfile.Messages["Mission01_Title"], "The first island");
    EXPECT_EQ(gProfile.Messages["Play"], "Play");
    // The player's progress file was written.
    EXPECT_EQ(TempDir::read(kingdom.folders.Prefs("profiles/04/player.data")),
              "[PlayerData]\n\nMission=1\n\n");

    // A person walks, the cloud drifts and the airship runs its intro.
    std::vector<std::string> log;
    FakeRunningGame game(&log);
    game.AttachWorld(world);
    OUnit* man = world.CreateUnit("man.ent", {100, 500, 0});
    man->SetJob(JOB_MENU, {}); // pacing to (640, 500) and beyond
    const float cloudX = world.backGrounds[1]->position.x;
    gProfile.IntroOutroState = 1;
    world.UnFreezePostEffect("icd_ship_big.ent");
    for (int tick = 0; tick < 1200; tick++) {
        world.GameRefresh();
        world.Render();
    }
    EXPECT_GT(man->position.x, 400);
    EXPECT_LT(world.backGrounds[1]->position.x, cloudX);
    EXPECT_EQ(log, (std::vector<std::string>{"event OnIntroNPCsArrived", "event OnIntroEnded"}));
    EXPECT_TRUE(airship->IsFrozen());
    EXPECT_EQ(world.units.live, 3) << "the man and the two characters";
}

} // namespace
