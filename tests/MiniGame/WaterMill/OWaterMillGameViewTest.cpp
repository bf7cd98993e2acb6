// The water mill under the kingdom's game object: entered by its message as the program
// registers it, aimed and shot with the mouse through the window's event path, its help and exit
// also while a lost game's balls fall, and left by the exit question.

#include "MiniGameInfo.h"
#include "ODialog.h"
#include "OHelpScreen.h"
#include "OProfile.h"
#include "OWaterMillGame.h"
#include "RunningMiniGame.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;
using Logic = OWaterMillGameLogic;

class WaterMillGameTest : public testing::Test {
protected:
    WaterMillGameTest() { gProfile.Resources.Water = 40; }
    ~WaterMillGameTest() override { gProfile.Resources.Water = 0; }

    Logic& GameLogic() { return t.Logic(); }
    OWaterMillGameView& View() { return t.View(); }
    OWaterMillWorld& World() { return *t.Logic().world; }

    // Enters and steps until the next ball is on the catapult.
    void EnterAndAim() {
        t.Enter();
        ASSERT_NE(t.Game(), nullptr);
        t.StepUntil([&] { return GameLogic().ShotState == Logic::SHOT_READY; }, 200);
        ASSERT_EQ(GameLogic().state, Logic::STATE_PLAY);
        ASSERT_EQ(GameLogic().ShotState, Logic::SHOT_READY);
    }

    RunningGameHarness<OWaterMillGame> t{MINIGAME_WATERMILL, "watermill"};
};

TEST_F(WaterMillGameTest, MessageTwentyFourEntersTheWaterMillWithoutAResourceBar) {
    ASSERT_NE(OGame::GetMiniGameCreator(MINIGAME_WATERMILL), nullptr);
    t.Enter();
    ASSERT_NE(t.Game(), nullptr) << "the registered creator makes the water mill";
    EXPECT_EQ(t.TakeCallbacks(), Texts{"OnMiniGameEnter_WaterMill"});
    EXPECT_EQ(&View().game, &GameLogic());
    EXPECT_EQ(View().resourceBar.parent, nullptr);
    EXPECT_EQ(GameLogic().state, Logic::STATE_NEW_LINES);
    EXPECT_EQ(World().WaterLevel, 40) << "the well shows the kingdom's water";
}

TEST_F(WaterMillGameTest, TheMouseAimsAndShootsThroughTheWindow) {
    EnterAndAim();
    t.Move(600, 420);
    EXPECT_NEAR(World().GetArrowAngle(), -63.23f, 0.01f);
    t.Down(650, 300);
    t.Up(650, 300);
    EXPECT_EQ(GameLogic().ShotState, Logic::SHOT_FLYING);
    t.StepUntil([&] { return GameLogic().ShotState == Logic::SHOT_LANDED; }, 200);
    EXPECT_EQ(GameLogic().ShotState, Logic::SHOT_LANDED);

    // Outside play the mouse does nothing.
    GameLogic().state = Logic::STATE_LOST;
    const float angle = World().GetArrowAngle();
    t.Move(300, 420);
    EXPECT_EQ(World().GetArrowAngle(), angle);
}

TEST_F(WaterMillGameTest, HelpAndExitWorkWhileALostGamesBallsFallAndNoReturnsThere) {
    EnterAndAim();
    GameLogic().state = Logic::STATE_LOST;
    View().helpButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    ASSERT_NE(View().helpScreen, nullptr);
    EXPECT_TRUE(t.KingdomPaused());
    EXPECT_TRUE(World().IsPaused());
    View().helpScreen->exitButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    t.StepUntil([&] { return !View().helpScreen; }, 30);
    EXPECT_EQ(View().helpScreen, nullptr);
    EXPECT_FALSE(World().IsPaused());

    GameLogic().state = Logic::STATE_LOST; // the steps meanwhile brought new lines
    View().backButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    EXPECT_EQ(GameLogic().state, Logic::STATE_EXIT_ASKED);
    EXPECT_TRUE(World().IsPaused());
    t.Step();
    ASSERT_NE(View().dialog, nullptr);
    EXPECT_EQ(View().dialog->props.name, "WaterMillExit");
    View().dialog->CallGismo(MSG_DIALOG_CLOSED, 2);
    EXPECT_EQ(GameLogic().state, Logic::STATE_LOST);
    EXPECT_FALSE(World().IsPaused());

    // Yes leaves.
    View().backButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    t.Step();
    t.TakeCallbacks();
    ASSERT_NE(View().dialog, nullptr);
    View().dialog->CallGismo(MSG_DIALOG_CLOSED, 1);
    EXPECT_EQ(t.game->MiniGame(MINIGAME_WATERMILL), nullptr);
    EXPECT_EQ(t.TakeCallbacks(), Texts{"OnMiniGameExit_WaterMill"});
}

} // namespace
