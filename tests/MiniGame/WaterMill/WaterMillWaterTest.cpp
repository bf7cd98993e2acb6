// The water mill's well: the water picture cut to the level, the spouts flowing above their
// level, and the reward for a full well.

#include "OMiniGameRewardTxt.h"
#include "WaterMillFixture.h"

#include <algorithm>
#include <utility>

namespace {

// The sample water picture: 400 pixels high, its top at y 100; the top spouts' level is y 250,
// the bottom ones' y 400, and a spout picture is 90 pixels high.
constexpr float WATER_TOP = 100;
constexpr int SPOUT_TENTHS = 900;

} // namespace

class WaterMillWater : public WaterMillTest {
protected:
    OMiniGameBG* Surface() {
        return All<OMiniGameBG>(world->water, [](OMiniGameBG* bg) { return !bg->TagFlag; }).front();
    }
    // The spouts whose level is y.
    std::vector<OMiniGameBG*> Spouts(int levelY) {
        return All<OMiniGameBG>(world->water, [levelY](OMiniGameBG* bg) {
            return bg->TagFlag && bg->proto->LevelY == levelY;
        });
    }
    void Refresh(int steps) {
        for (int i = 0; i < steps; i++)
            world->GameRefresh();
    }
    // The spouts' effects restarted and stopped since the last call.
    std::pair<size_t, size_t> SpoutEffects() {
        const auto restarts = harness.particles->Calls("Restart").size();
        const auto stops = harness.particles->Calls("Stop").size();
        harness.particles->Clear();
        return {restarts, stops};
    }
};

TEST_F(WaterMillWater, ThePictureShowsAsMuchOfItselfAsTheLevel) {
    struct Case {
        int level;
        float cutTop;
        bool full;
    };
    const Case cases[] = {{0, 400, false}, {50, 200, false}, {94, 24, false}, {95, 20, true},
                          {100, 0, true},  {-5, 400, false}, {250, 0, true}};
    for (const Case& c : cases) {
        world->WaterLevel = c.level;
        world->SetWaterLevel();
        EXPECT_FLOAT_EQ(Surface()->CutTop, c.cutTop) << c.level;
        EXPECT_EQ(world->WellFull, c.full) << c.level;
        EXPECT_GE(world->WaterLevel, 0);
        EXPECT_LE(world->WaterLevel, 100);
        EXPECT_EQ(Surface()->CutTop + WATER_TOP < OWaterMillWorld::FULL_WELL_Y, c.full);
    }
}

TEST_F(WaterMillWater, SpoutsFlowAboveTheirLevelAndCoverThemselvesBelowIt) {
    gProfile.Resources.Water = 50; // the surface at y 300
    harness.particles->Clear();
    world->Create(800, 600);
    const auto top = Spouts(250), bottom = Spouts(400);
    ASSERT_EQ(top.size(), 2u);
    ASSERT_EQ(bottom.size(), 2u);
    for (OMiniGameBG* spout : bottom)
        EXPECT_EQ(spout->ObjectId, OWaterMillWorld::OBJECT_FLOWING_SPOUT);
    // Each was stopped at once when made; the bottom ones started again.
    EXPECT_EQ(SpoutEffects(), (std::pair<size_t, size_t>{2, 4}));

    // The top ones are dry: they cover themselves at 0.4 pixels a step and hide.
    Refresh(1);
    EXPECT_EQ(SpoutEffects().second, 2u);
    EXPECT_EQ(top[0]->ObjectId, OWaterMillWorld::OBJECT_DRY_SPOUT);
    EXPECT_EQ(top[0]->CutTop, 0) << "the cut shown lags the kept one by a step";
    Refresh(9);
    EXPECT_FLOAT_EQ(top[0]->CutTop, 3.6f);
    EXPECT_FALSE(top[0]->frozen);
    Refresh(SPOUT_TENTHS / 4 - 10);
    EXPECT_TRUE(top[0]->frozen);
    EXPECT_TRUE(top[1]->frozen);
    EXPECT_EQ(top[0]->Tag8, SPOUT_TENTHS);
    EXPECT_EQ(bottom[0]->Tag8, 0);
    EXPECT_FALSE(bottom[0]->frozen);
    SpoutEffects();

    // Water up to 80 (the surface at y 180): all four flow and uncover themselves.
    world->WaterLevel = 80;
    Refresh(1);
    EXPECT_EQ(SpoutEffects(), (std::pair<size_t, size_t>{2, 0})) << "the top ones start again";
    for (OMiniGameBG* spout : top) {
        EXPECT_FALSE(spout->frozen);
        EXPECT_EQ(spout->ObjectId, OWaterMillWorld::OBJECT_FLOWING_SPOUT);
    }
    Refresh(SPOUT_TENTHS / 4);
    EXPECT_EQ(top[0]->Tag8, 0);
    EXPECT_EQ(SpoutEffects(), (std::pair<size_t, size_t>{0, 0}));

    // Down to 10 (y 460): the bottom ones dry up too.
    world->WaterLevel = 10;
    Refresh(SPOUT_TENTHS / 4 + 1);
    for (OMiniGameBG* spout : bottom) {
        EXPECT_TRUE(spout->frozen);
        EXPECT_EQ(spout->ObjectId, OWaterMillWorld::OBJECT_DRY_SPOUT);
    }
}

TEST_F(WaterMillWater, AFullWellIsRewardedOnceEachTimeTheWaterRisesPastY123) {
    world->WaterLevel = 94;
    Refresh(1);
    SoundsPlayed();
    EffectsStarted();
    auto rewards = [this] {
        const auto sounds = SoundsPlayed();
        return std::count(sounds.begin(), sounds.end(), int(WATERMILL_SOUND_REWARD));
    };
    world->WaterLevel = 95;
    Refresh(1);
    EXPECT_EQ(rewards(), 1);
    EXPECT_EQ(EffectsStarted().size(), 1u) << "effect 15";
    EXPECT_TRUE(world->firstNotice->Active);
    EXPECT_TRUE(world->secondNotice->Active);
    for (int step = 0; step < 3000 && world->firstNotice->Active; step++)
        world->GameRefresh();
    ASSERT_FALSE(world->firstNotice->Active);
    world->WaterLevel = 100;
    Refresh(5);
    EXPECT_EQ(rewards(), 0) << "the well stayed full";

    world->WaterLevel = 94;
    Refresh(1);
    world->WaterLevel = 96;
    Refresh(1);
    EXPECT_EQ(rewards(), 1) << "risen past y 123 again";
}
