// Building prototypes: the ".ent" keys, the palace and mini-game rules, the model folder, and
// what loading, unloading and loading again leave in the lists.

#include "OBuildingProto.h"

#include "GameFolders.h"
#include "KRandom.h"
#include "OBuilding.h"
#include "OFHelper.h"
#include "OIniReader.h"
#include "OProfile.h"
#include "ZADAPictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class BuildingProtoFiles : public testing::Test {
protected:
    BuildingProtoFiles() {
        ZADA::setHeadlessGraphics(true);
        folders.app->setMilliseconds(1000);
        KRandom::script({});
    }
    ~BuildingProtoFiles() override {
        protos.clear();
        gProfile = savedProfile;
        ZADA::setHeadlessGraphics(false);
    }

    // A prototype of the file "<file>" with the [Base] Model and the given keys.
    OBuildingProto* Proto(const std::string& keys, const std::string& file = "test.ent",
                          const std::string& model = "test") {
        const std::string path = folders.WriteData(
            "entities/" + file, "[Base]\nClass=OBuildingProto\nModel=" + model + "\n" + keys);
        OIniReader ini;
        EXPECT_TRUE(ini.SetIni(path.c_str()));
        protos.push_back(std::make_unique<OBuildingProto>(file));
        protos.back()->Init(&ini);
        return protos.back().get();
    }
    // "_glyphs.ini" of the model folder "models/buildings/test" on a "NULL" sheet.
    void Glyphs(const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names)
            text += "[" + name + "]\nSpriteFontFile=NULL\nWidth=10\nHeight=10\n";
        folders.WriteData("models/buildings/test/_glyphs.ini", text);
    }

    ScopedGameFolders folders;
    OProfile savedProfile = gProfile;
    std::vector<std::unique_ptr<OBuildingProto>> protos;
};

TEST_F(BuildingProtoFiles, ReadsItsKeysWithTheirDefaults) {
    OBuildingProto* plain = Proto("");
    EXPECT_EQ(plain->Builders, 4u);
    EXPECT_EQ(plain->ConstructionTime, 60u);
    EXPECT_EQ(plain->miniGameType, MINIGAME_NONE);
    EXPECT_FALSE(plain->SpecialBuilding || plain->SpecialWortex || plain->isPalace);
    EXPECT_EQ(plain->ModelDir, folders.Data("models/buildings/test"));
    for (uint32_t pos = 0; pos < BPOS_COUNT; pos++)
        EXPECT_FALSE(plain->HasPosition(eBuildingPos(pos))) << pos;
    EXPECT_EQ(plain->chimneyEffect, -1);
    EXPECT_FALSE(plain->ShouldLoadBeforeMainMenu()) << "a house loads on first use";

    OBuildingProto* full =
        Proto("ModelDir=elsewhere/mill\nSpecialBuilding=true\nSpecialWortex=1\n"
              "[Build]\nBuilders=2\nConstructionTime=10\nAnim_Man=specials_dig\n"
              "Anim_Woman=specials_rake\n"
              "[Positions]\nPivotX=30\nPivotY=40\nWork03X=7\nArrowY=-9\nWindow05X=3\n");
    EXPECT_EQ(full->ModelDir, folders.Data("models/elsewhere/mill"));
    EXPECT_TRUE(full->SpecialBuilding && full->SpecialWortex);
    EXPECT_EQ(full->Builders, 2u);
    EXPECT_EQ(full->ConstructionTime, 10u);
    EXPECT_EQ(full->Anim_Man, "specials_dig");
    EXPECT_EQ(full->Anim_Woman, "specials_rake");
    EXPECT_EQ(full->Positions[BPOS_PIVOT].x, 30);
    EXPECT_EQ(full->Positions[BPOS_PIVOT].y, 40);
    EXPECT_EQ(full->Positions[BPOS_WORK01 + 2].x, 7);
    EXPECT_EQ(full->Positions[BPOS_ARROW].y, -9);
    EXPECT_EQ(full->Positions[BPOS_WINDOW01 + 4].x, 3);
}

TEST_F(BuildingProtoFiles, BuildersAndConstructionTimeBelowOneCountAsOne) {
    // Both divide the construction rate; Builders also counts the jobs an order queues.
    struct Case {
        const char* keys;
        uint32_t builders, seconds;
    };
    const Case cases[] = {
        {"[Build]\nBuilders=0\nConstructionTime=0\n", 1, 1},
        {"[Build]\nBuilders=-3\nConstructionTime=-60\n", 1, 1},
        {"[Build]\nBuilders=100000\nConstructionTime=100000\n", OBuildingProto::MOST_BUILDERS,
         100000},
    };
    for (const Case& c : cases) {
        OBuildingProto* proto = Proto(c.keys);
        EXPECT_EQ(proto->Builders, c.builders) << c.keys;
        EXPECT_EQ(proto->ConstructionTime, c.seconds) << c.keys;
    }
}

TEST_F(BuildingProtoFiles, APalaceIsAModelNamedPalaceInSmallLetters) {
    struct Case {
        const char* model;
        bool palace;
    };
    const Case cases[] = {
        {"palace", true},  {"royal_palace_02", true}, {"Palace", false},
        {"PALACE", false}, {"house", false},
    };
    for (const Case& c : cases) {
        OBuildingProto* proto = Proto("", "palace.ent", c.model);
        EXPECT_EQ(proto->isPalace, c.palace) << c.model;
    }
}

TEST_F(BuildingProtoFiles, TheMiniGameIsNamedInAnyLetterCase) {
    struct Case {
        const char* value;
        eMiniGameType type;
    };
    const Case cases[] = {
        {"farmgame", MINIGAME_FARM},           {"GoldMineGame", MINIGAME_GOLDMINE},
        {"STONEMINEGAME", MINIGAME_STONEMINE}, {"SawMillGame", MINIGAME_SAWMILL},
        {"taverngame", MINIGAME_TAVERN},       {"WaterMillGame", MINIGAME_WATERMILL},
        {"windmillgame", MINIGAME_WINDMILL},   {"sawmill", MINIGAME_NONE},
        {"farmgame2", MINIGAME_NONE},          {"", MINIGAME_NONE},
    };
    for (const Case& c : cases) {
        OBuildingProto* proto = Proto(std::string("MiniGame=") + c.value + "\n");
        EXPECT_EQ(proto->miniGameType, c.type) << c.value;
        EXPECT_EQ(proto->ShouldLoadBeforeMainMenu(), c.type != MINIGAME_NONE) << c.value;
    }
}

TEST_F(BuildingProtoFiles, LoadingFillsTheListsUntilTheFirstMissingPictureAndAgainAfterUnloading) {
    Glyphs({"test_low",
            "test_high",
            "test_shadow",
            "test_const_000_low_0000",
            "test_const_000_low_0001",
            "test_const_040_low_0000",
            "test_const_020_high_0000",
            "test_garden_01",
            "test_garden_02",
            "test_garden_04",
            "test_tree_01",
            "test_anim_0000",
            "test_anim_0001",
            "test_pipe00",
            "test_pipe04",
            "warningicon_common",
            "arrow",
            "orb_ikon_01",
            "orb_ikon_05",
            "lockedicon"});
    OBuildingProto* mill =
        Proto("MiniGame=watermillgame\n[Positions]\nGardenSprite01X=5\nTreeSprite01Y=6\n");
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        mill->LoadData();
        EXPECT_TRUE(mill->loaded);
        EXPECT_TRUE(mill->lowSprite.IsValid() && mill->highSprite.IsValid());
        ASSERT_EQ(mill->constructionLow.size(), 5u);
        ASSERT_EQ(mill->constructionHigh.size(), 5u);
        const size_t lowFrames[] = {2, 0, 1, 0, 0};
        const size_t highFrames[] = {0, 1, 0, 0, 0};
        for (int stage = 0; stage < 5; stage++) {
            EXPECT_EQ(mill->constructionLow[stage]->sprites.size(), lowFrames[stage]) << stage;
            EXPECT_EQ(mill->constructionHigh[stage]->sprites.size(), highFrames[stage]) << stage;
        }
        EXPECT_EQ(mill->gardenSprites.sprites.size(), 2u) << "the list ends before garden 3";
        EXPECT_EQ(mill->treeSprites.sprites.size(), 1u);
        EXPECT_TRUE(mill->hasTrees);
        EXPECT_EQ(mill->animSprites.sprites.size(), 2u);
        EXPECT_TRUE(mill->pipeSprites[0].IsValid());
        EXPECT_FALSE(mill->pipeSprites[1].IsValid());
        EXPECT_TRUE(mill->pipeSprites[4].IsValid());
        EXPECT_TRUE(mill->commonWarningIcon.IsValid() && mill->arrowSprite.IsValid());
        EXPECT_FALSE(mill->foodWarningIcon.IsValid());
        EXPECT_TRUE(mill->orbIcons[0].IsValid() && mill->orbIcons[4].IsValid());
        EXPECT_FALSE(mill->orbIcons[1].IsValid());
        EXPECT_TRUE(mill->palaceFrames.sprites.empty()) << "no palace";
        mill->UnLoadData();
        EXPECT_FALSE(mill->loaded);
        EXPECT_TRUE(mill->constructionLow.empty() && mill->gardenSprites.sprites.empty());
        EXPECT_TRUE(mill->treeSprites.sprites.empty() && mill->animSprites.sprites.empty());
        EXPECT_FALSE(mill->lowSprite.IsValid() || mill->pipeSprites[0].IsValid());
    }
}

TEST_F(BuildingProtoFiles, GardensWithoutTreesMakeNoFarm) {
    Glyphs({"test_garden_01", "test_tree_01", "test_anim_0000", "test_01", "brownfield"});
    OBuildingProto* house = Proto("[Positions]\nGardenSprite01X=40\nGardenSprite01Y=50\n");
    house->LoadData();
    EXPECT_EQ(house->gardenSprites.sprites.size(), 1u);
    EXPECT_TRUE(house->treeSprites.sprites.empty()) << "TreeSprite01 is (0, 0)";
    EXPECT_FALSE(house->hasTrees);
    EXPECT_TRUE(house->animSprites.sprites.empty()) << "only mills and the vortex animate";
    EXPECT_TRUE(house->specialSprites.sprites.empty());
    EXPECT_FALSE(house->brownfieldSprite.IsValid());

    OBuildingProto* vortex = Proto("SpecialWortex=true\n", "vortex.ent");
    vortex->LoadData();
    EXPECT_EQ(vortex->animSprites.sprites.size(), 1u);
    EXPECT_EQ(vortex->specialSprites.sprites.size(), 1u);
    EXPECT_TRUE(vortex->brownfieldSprite.IsValid());
}

TEST_F(BuildingProtoFiles, MakesBuildingsThatReadTheirPrototype) {
    OBuildingProto* proto = Proto("");
    KRandom::script({60});
    std::unique_ptr<OEntity> made(proto->CreateInstance());
    auto* building = dynamic_cast<OBuilding*>(made.get());
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->kind, ENTITY_BUILDING);
    EXPECT_EQ(building->growthJitter, 10) << "60 mod 25";
    EXPECT_EQ(building->percent, 0);
    EXPECT_TRUE(building->canUnfreeze);
    EXPECT_EQ(building->partner, sEntityIdentifier{});
    EXPECT_EQ(building->productionBlinkSpeed, 0.02f);
}

} // namespace
