// What the water mill's sample balls must hold for the grid's rules: one prototype per colour
// whose MatchID is its colour, centred 50-pixel balls and the water each brings.

#include "MiniGameHarness.h"
#include "OMiniGameBG.h"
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
