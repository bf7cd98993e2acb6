// What the water mill's sample balls must hold for the grid's rules: one prototype per colour
// whose MatchID is its colour, centred 50-pixel balls and the water each brings; the well, the
// frogs and the effect catalogue the world uses.

#include "MiniGameHarness.h"
#include "OMiniGameBG.h"
#include "OMiniGameEffect.h"
#include "OMiniGameUnit.h"
#include "WaterMillGrid.h"

#include <gtest/gtest.h>

TEST(WaterMillSampleData, OneBallPerColourWithItsColourAsMatchId) {
    MiniGameHarness harness({"watermill"});
    const int score[WATER_BALL_COLOURS] = {5, 5, 5, 5, 2, 2, -6};
    for (int colour = 0; colour < WATER_BALL_COLOURS; colour++) {
        auto* ball = harness.Find<OMiniGameBGProto>(PROTO_MINIGAME_BGS, WaterMillBallName[colour]);
        ASSERT_NE(ball, nullptr) << colour;
        ball->LoadData();
        EXPECT_EQ(ball->CollectionType, COLLECTION_BALL);
        EXPECT_EQ(ball->MatchID, colour);
        EXPECT_EQ(ball->Score, score[colour]) << colour;
        EXPECT_EQ(ball->picture.GetWidth(), WATERMILL_CELL_WIDTH);
        EXPECT_EQ(ball->picture.GetHeight(), WATERMILL_CELL_WIDTH);
        EXPECT_EQ(ball->Pivot.x, 25);
        EXPECT_EQ(ball->Pivot.y, 25);
        EXPECT_FLOAT_EQ(ball->ScrollSpeedX, 2.0f);
        EXPECT_FLOAT_EQ(ball->ScrollSpeedY, 2.0f);
    }
}

TEST(WaterMillSampleData, TheWellTheFrogsAndTheEffectCatalogue) {
    MiniGameHarness harness({"watermill"});
    auto* water = harness.Find<OMiniGameBGProto>(PROTO_MINIGAME_BGS, "water.ent");
    ASSERT_NE(water, nullptr);
    water->LoadData();
    EXPECT_EQ(water->CollectionType, COLLECTION_WATER);
    EXPECT_EQ(water->picture.GetHeight(), 400);
    EXPECT_EQ(water->InitPos.y, 100) << "a well 95 full has its surface above y 123";
    for (const char* name : {"frog.ent", "frog_talk.ent"}) {
        auto* frog = harness.Find<OMiniGameUnitProto>(PROTO_MINIGAME_UNITS, name);
        ASSERT_NE(frog, nullptr) << name;
        frog->LoadData();
        EXPECT_EQ(frog->CollectionType, COLLECTION_TRANSPORT);
        EXPECT_EQ(frog->frames.sprites.size(), 3u) << name;
    }

    OMiniGameEffect effects;
    ASSERT_TRUE(effects.Init("watermill"));
    ASSERT_EQ(effects.effects.count, 16);
    for (int id = 0; id < 16; id++) {
        const bool dynamic = (id >= 6 && id <= 9) || (id >= 11 && id <= 13);
        EXPECT_EQ(effects.effects[id]->type,
                  dynamic ? OMiniGameEffect::EFFECT_DYNAMIC : OMiniGameEffect::EFFECT_NORMAL)
            << id;
        EXPECT_NE(effects.effects[id]->prototype, -1) << id;
    }
}
