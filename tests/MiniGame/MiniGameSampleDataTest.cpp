// What the sample data gives the mini-games: their texts, the reward timing and the two
// particle files every game may name.

#include "GameFolders.h"
#include "KGraphicHeadless.h"
#include "OFHelper.h"
#include "OMiniGameIni.h"
#include "OParticleFrame.h"
#include "OProfile.h"
#include "ZADAPictures.h"

#include <gtest/gtest.h>

// Loads the global messages of the generated sample folders and expects text for the exit,
// game-over and building-completed ids, then loads the mini-game tuning.
TEST(MiniGameSampleData, HoldsTheTextsAndARewardTimingThatEnds) {
    ScopedGameFolders folders;
    folders.Generate({"minigame"});
    OProfile profile;
    profile.LoadOneMessageFile(gFH.MakeFullPath("missions/messages_global.xml"));
    for (const char* id :
         {"mg_exit", "mg_gameover_farm", "mg_gameover_tavern", "mg_gameover_windmill",
          "mg_building_completed_sawmill", "mg_building_completed_goldmine",
          "mg_building_completed_farm", "mg_building_completed_house",
          "mg_building_completed_watermill", "mg_building_completed_quarry",
          "mg_building_completed_windmill", "mg_building_completed_tavern"})
        EXPECT_FALSE(profile.Messages[id].empty()) << id;
    // Load must succeed for the reward timing to be read; both values must be above 0 so the
    // reward has a pace and a count.
    ASSERT_TRUE(gMiniGameIni.Load());
    EXPECT_GT(gMiniGameIni.Global.RewardBlendSpeed, 0);
    EXPECT_GT(gMiniGameIni.Global.RewardFlashCounter, 0);
    // Cleared so the loaded tuning does not carry into later tests.
    gMiniGameIni.ClearVariables();
}

// Headless graphics are on only around the inner block, so the frame is created, stepped and
// destroyed with them on.
TEST(MiniGameSampleData, TheBurstEndsAndTheGlowGoesOn) {
    ScopedGameFolders folders;
    folders.Generate({"minigame"});
    ZADA::setHeadlessGraphics(true);
    {
        OParticleFrame frame;
        frame.Create();
        const int burst = frame.LoadParticlePrototype("minigame_burst");
        const int glow = frame.LoadParticlePrototype("minigame_glow");
        ASSERT_NE(burst, -1);
        ASSERT_NE(glow, -1);
        // The burst is expected to end on its own and the glow to go on, both started in the first
        // mini-game group.
        const int oneShot =
            frame.StartParticle(unsigned(burst), {100, 100}, PARTICLE_GROUP_MINIGAME_1);
        const int endless =
            frame.StartParticle(unsigned(glow), {200, 100}, PARTICLE_GROUP_MINIGAME_1);
        // Six seconds of steps: past both finished tests' times.
        for (int step = 0; step < 300; step++)
            frame.Render(PARTICLE_GROUP_MINIGAME_1);
        // A finished burst counts as finished under both questions.
        EXPECT_TRUE(frame.IsMiniGameParticleFinished(oneShot));
        EXPECT_TRUE(frame.IsParticleFinished(oneShot));
        EXPECT_FALSE(frame.IsParticleFinished(endless));
    }
    ZADA::setHeadlessGraphics(false);
}
