// The farm under the kingdom's game object: entered by its message as the program registers it,
// played with the mouse through the window's event path (picking, dragging and dropping
// products, the speed button), its questions ending the drag, and left through ExitFarm.

#include "KRandom.h"
#include "MiniGameInfo.h"
#include "ODialog.h"
#include "OFarmGame.h"
#include "OGameLogic.h"
#include "OProfile.h"
#include "RunningMiniGame.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

class FarmGameTest : public testing::Test {
protected:
    FarmGameTest() {
        KRandom::seed(29);
        gProfile.Resources.Meal = 0;
    }
    ~FarmGameTest() override { gProfile.Resources.Meal = 0; }

    OFarmGameLogic& Logic() { return t.Logic(); }
    OFarmGameView& View() { return t.View(); }
    OFarmWorld& World() { return *t.Logic().world; }

    // Enters and takes the first step: a complex and a product are on their way in.
    void EnterAndPlay() {
        t.Enter();
        ASSERT_NE(t.Game(), nullptr);
        t.Step();
        ASSERT_EQ(Logic().state, OMiniGameLogic::STATE_PLAY);
        ASSERT_NE(FreeProduct(), nullptr);
    }
    // The first product on the conveyor.
    OMiniGameBG* FreeProduct() {
        OMiniGameBG* found = nullptr;
        World().EachProduct([&](OMiniGameBG* product) {
            if (!found && !product->Placed && !product->Dragged && ComplexIdOf(product) == -1)
                found = product;
        });
        return found;
    }
    int Products() {
        int count = 0;
        World().EachProduct([&](OMiniGameBG*) { count++; });
        return count;
    }
    // Presses on the first free product: it is held.
    OMiniGameBG* Pick() {
        OMiniGameBG* product = FreeProduct();
        if (!product)
            return nullptr;
        t.Down(product->position.x, product->position.y);
        return product;
    }
    pos2 ButtonPoint() {
        const OMiniGameUnit* button = World().UnitWithId(OFarmWorld::SPEED_BUTTON);
        return button ? pos2{button->position.x + 30, button->position.y + 30} : pos2{-1, -1};
    }

    RunningGameHarness<OFarmGame> t{MINIGAME_FARM, "farm"};
};

TEST_F(FarmGameTest, MessageSixteenEntersTheFarmAndExitFarmLeavesIt) {
    ASSERT_NE(OGame::GetMiniGameCreator(MINIGAME_FARM), nullptr);
    t.Enter();
    ASSERT_NE(t.Game(), nullptr) << "the registered creator makes the farm";
    EXPECT_EQ(t.TakeCallbacks(), Texts{"OnMiniGameEnter_Farm"});
    EXPECT_EQ(&View().game, &Logic());
    EXPECT_EQ(View().resourceBar.parent, &View());
    EXPECT_EQ(View().resourceBar.type, MINIGAME_FARM);
    EXPECT_EQ(Logic().state, OMiniGameLogic::STATE_PLAY) << "play starts at once";
    t.Step();
    EXPECT_NE(FreeProduct(), nullptr) << "the first step brings a product";

    // Back leaves the world running until the question shows.
    View().backButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    EXPECT_EQ(Logic().state, OMiniGameLogic::STATE_EXIT_ASKED);
    EXPECT_FALSE(World().IsPaused());
    t.Step();
    ASSERT_NE(View().dialog, nullptr);
    EXPECT_EQ(View().dialog->props.name, "FarmExit");
    EXPECT_TRUE(World().IsPaused());
    View().dialog->CallGismo(MSG_DIALOG_CLOSED, 1);
    EXPECT_EQ(t.game->MiniGame(MINIGAME_FARM), nullptr);
    EXPECT_EQ(t.TakeCallbacks(), Texts{"OnMiniGameExit_Farm"});
}

TEST_F(FarmGameTest, AProductFollowsTheMouseAndStaysHeldUntilADropSucceeds) {
    EnterAndPlay();
    OMiniGameBG* product = Pick();
    ASSERT_NE(product, nullptr);
    EXPECT_TRUE(View().dragMode);
    EXPECT_EQ(View().dragged, product);
    EXPECT_TRUE(product->Dragged);

    t.Move(300, 200);
    EXPECT_EQ(product->position.x, 300);
    EXPECT_EQ(product->position.y, 200);
    // A release over no target keeps it.
    t.Move(500, 120);
    t.Up(500, 120);
    EXPECT_TRUE(View().dragMode);
    EXPECT_EQ(View().dragged, product);
    EXPECT_TRUE(product->Dragged);
    // Hovering over the chute snaps it into the chute's mouth; a release at y 66 or above
    // (over the resource bar, told to the view itself) still keeps it there.
    t.Move(100, 500);
    EXPECT_LE(product->position.x, 150);
    for (float y : {66.0f, 20.0f}) {
        View().OnMouseUp({100, y});
        EXPECT_TRUE(View().dragMode) << y;
        EXPECT_FALSE(product->Placed) << y;
    }
    // A press while holding picks nothing else.
    const int products = Products();
    t.Down(product->position.x, product->position.y);
    EXPECT_EQ(View().dragged, product);

    // The chute takes it.
    t.Move(100, 500);
    t.Up(100, 500);
    EXPECT_FALSE(View().dragMode);
    EXPECT_EQ(View().dragged, nullptr);
    EXPECT_FALSE(product->Dragged);
    EXPECT_TRUE(product->Placed);
    EXPECT_EQ(Products(), products) << "a placed product stays in the world";
}

TEST_F(FarmGameTest, APressThatPicksNothingPressesTheSpeedButtonAndAnyReleaseLetsItGo) {
    EnterAndPlay();
    const pos2 button = ButtonPoint();
    ASSERT_GE(button.x, 0);
    t.Down(button.x, button.y);
    EXPECT_TRUE(World().buttonHeld);
    EXPECT_FALSE(View().dragMode);
    t.Up(700, 500);
    EXPECT_FALSE(World().buttonHeld);

    // A press out of the button's reach presses nothing.
    t.Down(button.x + 31, button.y);
    EXPECT_FALSE(World().buttonHeld);
    t.Up(button.x + 31, button.y);
    // Outside play the mouse does nothing.
    Logic().state = OMiniGameLogic::STATE_EXIT_ASKED;
    t.Down(button.x, button.y);
    EXPECT_FALSE(World().buttonHeld);
    t.Down(FreeProduct()->position.x, FreeProduct()->position.y);
    EXPECT_FALSE(View().dragMode);
}

TEST_F(FarmGameTest, TheExitQuestionEndsTheDragAndTheProductIsLostEvenWhenThePlayerStays) {
    EnterAndPlay();
    OMiniGameBG* product = Pick();
    ASSERT_NE(product, nullptr);
    const int products = Products();
    View().backButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    t.Step();
    ASSERT_NE(View().dialog, nullptr);
    EXPECT_FALSE(View().dragMode);
    EXPECT_EQ(View().dragged, nullptr);
    View().dialog->CallGismo(MSG_DIALOG_CLOSED, 2);
    EXPECT_EQ(Logic().state, OMiniGameLogic::STATE_PLAY);
    t.Step();
    EXPECT_EQ(Products(), products - 1) << "the held product is gone";
}

TEST_F(FarmGameTest, GameOverDropsTheHeldProductAndItsNoticeRestartsAtTheFirstLevel) {
    EnterAndPlay();
    ASSERT_NE(Pick(), nullptr);
    // The game is lost while the product is held: the next move drops it.
    Logic().state = OMiniGameLogic::STATE_GAME_OVER;
    t.Move(400, 400);
    EXPECT_FALSE(View().dragMode);
    EXPECT_EQ(View().dragged, nullptr);

    // Held again when the notice shows: it ends the drag too.
    Logic().state = OMiniGameLogic::STATE_PLAY;
    t.Step();
    ASSERT_NE(Pick(), nullptr);
    Logic().state = OMiniGameLogic::STATE_GAME_OVER;
    t.Step();
    ASSERT_NE(View().dialog, nullptr);
    EXPECT_EQ(View().dialog->props.name, "FarmGameOver");
    EXPECT_FALSE(View().dragMode);
    Logic().data->GetBoxComplex(BOXCOMPLEX_HUGE);
    ASSERT_NE(Logic().data->Level(), 0);
    View().dialog->CallGismo(MSG_DIALOG_CLOSED, 1);
    EXPECT_EQ(Logic().state, OMiniGameLogic::STATE_PLAY);
    EXPECT_EQ(Logic().data->Level(), 0) << "the next complex is small again";
}

} // namespace
