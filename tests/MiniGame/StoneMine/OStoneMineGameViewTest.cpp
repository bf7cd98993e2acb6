// The stone mine under the kingdom's game object: entered by its message as the program
// registers it, the cart moved and the ball launched with the mouse through the window's event
// path, the buttons and the drawn cursor while the ball flies, and the exit question.

#include "MiniGameInfo.h"
#include "ODialog.h"
#include "OHelpScreen.h"
#include "OMainWindow.h"
#include "OMiniGameIni.h"
#include "OProfile.h"
#include "OStoneMineGame.h"
#include "RunningMiniGame.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;
using Logic = OStoneMineGameLogic;

class StoneMineGameTest : public testing::Test {
protected:
    // The kingdom holds 40 stones during the test, and the world's counter shows this as "40". The
    // destructor puts the stone count at 0.
    StoneMineGameTest() { gProfile.Resources.Stone = 40; }
    ~StoneMineGameTest() override { gProfile.Resources.Stone = 0; }

    Logic& GameLogic() { return t.Logic(); }
    OStoneMineGameView& View() { return t.View(); }
    OStoneMineWorld& World() { return *t.Logic().world; }

    // Enters and steps into play with the ball on the cart.
    void EnterAndPlay() {
        t.Enter();
        ASSERT_NE(t.Game(), nullptr);
        // At most five steps from setup into play. The extra step after the checks lets the game
        // run once in play before the test acts.
        for (int i = 0; i < 5 && GameLogic().state != OMiniGameLogic::STATE_PLAY; i++)
            t.Step();
        ASSERT_EQ(GameLogic().state, OMiniGameLogic::STATE_PLAY);
        ASSERT_EQ(GameLogic().BallState, Logic::BALL_ON_CART);
        t.Step();
    }

    RunningGameHarness<OStoneMineGame> t{MINIGAME_STONEMINE, "stonemine"};
};

TEST_F(StoneMineGameTest, MessageTwentyEntersTheStoneMineWithItsFirstLevel) {
    ASSERT_NE(OGame::GetMiniGameCreator(MINIGAME_STONEMINE), nullptr);
    t.Enter();
    ASSERT_NE(t.Game(), nullptr) << "the registered creator makes the stone mine";
    EXPECT_EQ(t.TakeCallbacks(), Texts{"OnMiniGameEnter_StoneMine"});
    EXPECT_EQ(&View().game, &GameLogic());
    EXPECT_EQ(View().resourceBar.parent, nullptr) << "the world draws its own counter";
    EXPECT_EQ(GameLogic().state, OMiniGameLogic::STATE_SETUP);
    // A single step takes the game from setup to play.
    t.Step();
    EXPECT_EQ(GameLogic().state, OMiniGameLogic::STATE_PLAY);
    EXPECT_GT(GameLogic().data->Count, 0) << "a sample level";
    EXPECT_EQ(World().StoneText.text, "40");
}

TEST_F(StoneMineGameTest, TheMouseMovesTheCartAndAClickOffTheButtonsLaunches) {
    EnterAndPlay();
    // A mouse move sets the cart body's x to the pointer's x.
    t.Move(250, 400);
    EXPECT_EQ(World().CoachPart(OStoneMineWorld::PART_BODY)->position.x, 250);
    // Presses within 40 pixels of the buttons' centres are theirs, whatever their pictures.
    for (const pos2 pos : {pos2{40, 79}, pos2{79, 40}, pos2{761, 75}, pos2{722, 36}}) {
        // Each press is 39 pixels, along one axis, from a centre at (40, 40) or (761, 36). That is
        // inside the 40-pixel reach, so the press belongs to a button and the ball stays on the
        // cart.
        View().OnMouseDown(pos);
        EXPECT_EQ(GameLogic().BallState, Logic::BALL_ON_CART) << pos.x << "," << pos.y;
    }
    t.Click(250, 400);
    EXPECT_EQ(GameLogic().BallState, Logic::BALL_FLYING);
    // The launch sends the ball straight up at 8 per step.
    EXPECT_EQ(World().Ball()->SpeedY, -8);

    t.Step();
    EXPECT_FALSE(gMainWindow->IsValidCursor()) << "the drawn cursor hides while it flies";
    EXPECT_FALSE(View().helpButton.enabled);
    EXPECT_FALSE(View().backButton.enabled);
    View().backButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    EXPECT_EQ(GameLogic().state, OMiniGameLogic::STATE_PLAY) << "no leaving in flight";

    // Lost: a new ball lies on the cart and the buttons work again.
    World().Ball()->SetPos({250, 612});
    // The ball is placed low and moving down at 8, so it is lost within the three steps below.
    World().Ball()->SpeedY = 8;
    for (int i = 0; i < 3; i++)
        t.Step();
    EXPECT_EQ(GameLogic().BallState, Logic::BALL_ON_CART);
    EXPECT_TRUE(gMainWindow->IsValidCursor());
    EXPECT_TRUE(View().helpButton.enabled);
    EXPECT_TRUE(View().backButton.enabled);
}

TEST_F(StoneMineGameTest, HelpPausesTheMineAndNoToTheExitQuestionPlaysOn) {
    EnterAndPlay();
    View().helpButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    ASSERT_NE(View().helpScreen, nullptr);
    EXPECT_TRUE(t.KingdomPaused());
    EXPECT_TRUE(World().IsPaused());
    View().helpScreen->exitButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    // Closing the help screen takes steps, so the loop runs until it is gone, at most 30 times.
    for (int i = 0; i < 30 && View().helpScreen; i++)
        t.Step();
    EXPECT_EQ(View().helpScreen, nullptr);
    EXPECT_FALSE(World().IsPaused());

    View().backButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    EXPECT_EQ(GameLogic().state, OMiniGameLogic::STATE_EXIT_ASKED);
    EXPECT_TRUE(World().IsPaused());
    // The cursor is hidden first, so the check after the step shows that opening the question
    // brings it back.
    gMainWindow->SetCursor(CURSOR_NONE);
    t.Step();
    ASSERT_NE(View().dialog, nullptr);
    EXPECT_EQ(View().dialog->props.name, "StoneMineExit");
    EXPECT_TRUE(gMainWindow->IsValidCursor()) << "the cursor shows under the question";
    const float x = World().CoachPart(OStoneMineWorld::PART_BODY)->position.x;
    // While the question is open, a mouse move 100 to the right leaves the cart where it was.
    t.Move(int(x) + 100, 400);
    EXPECT_EQ(World().CoachPart(OStoneMineWorld::PART_BODY)->position.x, x);
    // Closing the dialog with 2 (no) goes back to play and unpauses the world. Closing it with 1,
    // further down, leaves the game.
    View().dialog->CallGismo(MSG_DIALOG_CLOSED, 2);
    EXPECT_EQ(GameLogic().state, OMiniGameLogic::STATE_PLAY);
    EXPECT_FALSE(World().IsPaused());

    // Yes leaves through message 21.
    View().backButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    t.Step();
    // This clears the callbacks logged so far, so the last check sees only the exit callback.
    t.TakeCallbacks();
    ASSERT_NE(View().dialog, nullptr);
    View().dialog->CallGismo(MSG_DIALOG_CLOSED, 1);
    EXPECT_EQ(t.game->MiniGame(MINIGAME_STONEMINE), nullptr);
    EXPECT_EQ(t.TakeCallbacks(), Texts{"OnMiniGameExit_StoneMine"});
}

} // namespace
