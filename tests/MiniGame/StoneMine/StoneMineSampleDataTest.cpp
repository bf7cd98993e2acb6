// What the stone mine's sample data must hold for its rules: a prototype per stone kind whose
// MatchID is the kind, of the class and list the world makes it in, paying as its kind pays; the
// ball and the cart; the effect catalogue; the tuning; and level files of stones that exist.

#include "GameFolders.h"
#include "MiniGameHarness.h"
#include "OFHelper.h"
#include "OMiniGameBG.h"
#include "OMiniGameEffect.h"
#include "OMiniGameIni.h"
#include "OMiniGameUnit.h"
#include "OStoneMineGameData.h"
#include "StoneMineLevels.h"

#include <gtest/gtest.h>

#include <string>

TEST(StoneMineSampleData, EveryKindHasItsPrototypeWithItsKindAsMatchId) {
    MiniGameHarness harness({"stonemine"});
    // Bricks are unit prototypes with two or three frames; every other kind is a background
    // prototype centred on its picture. White rocks up to STONE_WHITE_ROCK_20 and gems must pay
    // and be lost on the ground. Bonuses pay 1 and lie there, and the remaining kinds are debris
    // that pays nothing.
    for (int kind = 0; kind < STONE_KINDS; kind++) {
        SCOPED_TRACE(StoneName(kind));
        if (IsBrick(kind)) {
            auto* brick = harness.Find<OMiniGameUnitProto>(PROTO_MINIGAME_UNITS, StoneName(kind));
            ASSERT_NE(brick, nullptr);
            // LoadData has to run before the frames or picture are checked.
            brick->LoadData();
            EXPECT_EQ(brick->CollectionType, COLLECTION_PRODUCTION);
            EXPECT_EQ(brick->MatchID, kind);
            EXPECT_GE(brick->frames.sprites.size(), 2u);
            EXPECT_LE(brick->frames.sprites.size(), 3u);
            continue;
        }
        auto* stone = harness.Find<OMiniGameBGProto>(PROTO_MINIGAME_BGS, StoneName(kind));
        ASSERT_NE(stone, nullptr);
        stone->LoadData();
        EXPECT_TRUE(stone->picture.IsValid());
        EXPECT_EQ(stone->CollectionType, COLLECTION_PRODUCTION);
        EXPECT_EQ(stone->MatchID, kind);
        EXPECT_EQ(stone->Pivot.x * 2, stone->picture.GetWidth()) << "centred";
        if (kind <= STONE_WHITE_ROCK_20 || IsGem(kind)) {
            EXPECT_GT(stone->Score, 0) << "pays stone";
            EXPECT_EQ(stone->BGType, 0) << "lost on the ground";
        } else if (IsBonus(kind)) {
            EXPECT_EQ(stone->Score, 1);
            EXPECT_EQ(stone->BGType, -1) << "lies on the ground";
        } else {
            EXPECT_EQ(stone->Score, 0) << "debris";
        }
    }
}

TEST(StoneMineSampleData, TheBallTheCartAndTheEffectCatalogue) {
    MiniGameHarness harness({"stonemine"});
    auto* ball = harness.Find<OMiniGameBGProto>(PROTO_MINIGAME_BGS, "ball.ent");
    ASSERT_NE(ball, nullptr);
    // The ball's width 16, pivot 8 and ScrollSpeedY 8 match the rules' ball of half-size 8 and
    // usual speed 8.
    ball->LoadData();
    EXPECT_EQ(ball->CollectionType, COLLECTION_BALL);
    EXPECT_EQ(ball->picture.GetWidth(), 16);
    EXPECT_EQ(ball->Pivot.x, 8);
    EXPECT_FLOAT_EQ(ball->ScrollSpeedY, 8.0f);
    // Each damage part must have exactly three frames, so frame 2, which the logic tests set, is
    // the last one.
    for (const char* name : {"coach_body_damage.ent", "coach_wheel_damage.ent"}) {
        auto* part = harness.Find<OMiniGameUnitProto>(PROTO_MINIGAME_UNITS, name);
        ASSERT_NE(part, nullptr) << name;
        part->LoadData();
        EXPECT_EQ(part->CollectionType, COLLECTION_TRANSPORT);
        ASSERT_EQ(part->frames.sprites.size(), 3u) << name;
        EXPECT_EQ(part->Pivot.x * 2, part->frames.sprites[0]->GetWidth()) << name;
        EXPECT_EQ(part->Pivot.y * 2, part->frames.sprites[0]->GetHeight()) << name;
    }

    // The catalogue must hold exactly 11 effects, each dynamic and tied to a prototype.
    OMiniGameEffect effects;
    ASSERT_TRUE(effects.Init("stonemine"));
    ASSERT_EQ(effects.effects.count, 11);
    for (int id = 0; id < 11; id++) {
        EXPECT_EQ(effects.effects[id]->type, OMiniGameEffect::EFFECT_DYNAMIC) << id;
        EXPECT_NE(effects.effects[id]->prototype, -1) << id;
    }
}

TEST(StoneMineSampleData, TheTuningNamesThreeLevelsOfStonesThatExist) {
    // ScopedGameFolders builds the minigame and stonemine folders for this test, and Load reads
    // the tuning from them. The tuning must name three levels and give positive fall values.
    ScopedGameFolders folders;
    folders.Generate({"minigame", "stonemine"});
    ASSERT_TRUE(gMiniGameIni.Load());
    const auto& tuning = gMiniGameIni.Stonemine;
    EXPECT_EQ(tuning.DataFiles, 3);
    for (float value :
         {tuning.Whiterock_5_Gravity, tuning.Whiterock_20_SpeedY, tuning.Rock_5_Gravity,
          tuning.Rock_10_SpeedX, tuning.Rock_15_SpeedY, tuning.Rock_20_SpinSpeed})
        EXPECT_GT(value, 0);
    OStoneMineGameData data;
    // Each level file must load and hold more than 10 elements, and at least one of them must pay.
    // The count is taken from StonePlayFieldElements, which the load fills.
    for (int level = 0; level < tuning.DataFiles; level++) {
        const std::string path =
            gFH.MakeFullPath(("minigame/stonemine/000" + std::to_string(level) + ".dat").c_str());
        ASSERT_TRUE(data.LoadPlayField(path.c_str())) << level;
        EXPECT_GT(data.Count, 10) << level;
        int scoring = 0;
        for (int i = 0; i < data.Count; i++)
            scoring += StonePlayFieldElements[i].kind <= STONE_WHITE_ROCK_20 ||
                       IsGem(StonePlayFieldElements[i].kind);
        EXPECT_GT(scoring, 0) << level;
    }
    // The global tuning is cleared so later tests do not inherit it.
    gMiniGameIni.ClearVariables();
}
