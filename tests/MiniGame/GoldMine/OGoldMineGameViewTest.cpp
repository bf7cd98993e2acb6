// The gold mine under the kingdom's game object: entered by its message as the program registers
// it, played with the mouse through the window's event path (a press on the board, moves that
// slide a row, the release that settles the board), the help and back buttons out of reach
// from a press to its release, and left by the exit question.

#include "GoldMineFixture.h"
#include "MiniGameInfo.h"
#include "ODialog.h"
#include "OGoldMineGame.h"
#include "OProfile.h"
#include "RunningMiniGame.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;
using Logic = OGoldMineGameLogic;

class GoldMineGameTest : public testing::Test {
protected:
    GoldMineGameTest() { gProfile.Resources.Gold = 0; }
    ~GoldMineGameTest() override {
        gProfile.Resources.Gold = 0;
        KRandom::script({});
    }

    Logic& GameLogic() { return t.Logic(); }
    OGoldMineGameView& View() { return t.View(); }
    OGoldMineWorld& World() { return *t.Logic().world; }

    void Enter() {
        t.Enter();
        ASSERT_NE(t.Game(), nullptr);
        t.Step();
        ASSERT_EQ(GameLogic().state, Logic::STATE_PLAY);
    }
    int Stones() {
        int count = 0;
        World().ForEach(World().stones, [&count](OEntity*) { ++count; });
        return count;
    }
    bool ButtonsTakeMouse() {
        EXPECT_EQ(View().helpButton.mouseEnabled, View().backButton.mouseEnabled);
        return View().helpButton.mouseEnabled;
    }
    // Steps until play goes on; false when it does not within a few seconds.
    bool StepUntilPlay() {
        return t.StepUntil([&] { return GameLogic().state == Logic::STATE_PLAY; }, 500);
    }

    RunningGameHarness<OGoldMineGame> t{
        MINIGAME_GOLDMINE,
        "goldmine",
        {"OnMiniGameEnter_GoldMine", "OnMiniGameExit_GoldMine", "OnGoldMatch"}};
};

TEST_F(GoldMineGameTest, MessageEighteenEntersTheGoldMineAndTheExitQuestionLeavesIt) {
    ASSERT_NE(OGame::GetMiniGameCreator(MINIGAME_GOLDMINE), nullptr);
    t.Enter();
    ASSERT_NE(t.Game(), nullptr) << "the registered creator makes the gold mine";
    EXPECT_EQ(t.TakeCallbacks(), Texts{"OnMiniGameEnter_GoldMine"});
    EXPECT_EQ(&View().game, &GameLogic());
    EXPECT_EQ(View().resourceBar.parent, &View());
    EXPECT_EQ(View().resourceBar.type, MINIGAME_GOLDMINE);
    EXPECT_EQ(GameLogic().state, Logic::STATE_PLAY);
    EXPECT_EQ(Stones(), 36) << "a full board from the start";

    // Back pauses the world at once; no resumes it at once.
    View().backButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    EXPECT_EQ(GameLogic().state, Logic::STATE_EXIT_ASKED);
    EXPECT_TRUE(World().IsPaused());
    t.Step();
    ASSERT_NE(View().dialog, nullptr);
    EXPECT_EQ(View().dialog->props.name, "GoldMineExit");
    View().dialog->CallGismo(MSG_DIALOG_CLOSED, 2);
    EXPECT_EQ(GameLogic().state, Logic::STATE_PLAY);
    EXPECT_FALSE(World().IsPaused());

    View().backButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    t.Step();
    View().dialog->CallGismo(MSG_DIALOG_CLOSED, 1);
    EXPECT_EQ(t.game->MiniGame(MINIGAME_GOLDMINE), nullptr);
    EXPECT_EQ(t.TakeCallbacks(), Texts{"OnMiniGameExit_GoldMine"});
    EXPECT_EQ(gProfile.Resources.Gold, 0);
}

TEST_F(GoldMineGameTest, ARowMovesOnlyInTheStepAfterEachMouseEventAndItsGroupPaysOnRelease) {
    Enter();
    ASSERT_TRUE(LayGoldMineBoard(World(), GOLDMINE_COLUMN_MOVE));
    const float y = 78 + 2 * 69 + 30; // row 2
    OMiniGameGoldStone* stone = World().Stone(World().board.At(2, 1)->stone);
    t.Down(300, y);
    EXPECT_TRUE(GameLogic().Dragging);
    EXPECT_FALSE(ButtonsTakeMouse()) << "no help or back in the middle of a drag";
    t.Move(270, y);
    t.Move(260, y); // only the last event's movement is applied
    t.Step();
    EXPECT_FLOAT_EQ(stone->position.x, 263 - 10);
    t.Step();
    EXPECT_FLOAT_EQ(stone->position.x, 263 - 10) << "the line stands between events";
    t.Move(240, y);
    t.Step();
    EXPECT_FLOAT_EQ(stone->position.x, 263 - 30);
    t.Up(240, y);
    EXPECT_TRUE(ButtonsTakeMouse());
    EXPECT_FALSE(GameLogic().Dragging);
    EXPECT_EQ(GameLogic().state, Logic::STATE_SETTLE);
    EXPECT_FLOAT_EQ(stone->position.x, 194) << "snapped a cell to the left";

    t.Step();
    EXPECT_EQ(gProfile.Resources.Gold, 15) << "three gold stones of 5";
    EXPECT_EQ(t.TakeCallbacks(), (Texts{"OnMiniGameEnter_GoldMine", "OnGoldMatch"}));
    ASSERT_TRUE(StepUntilPlay());
    EXPECT_EQ(GoldMineLetters(World()).find('.'), std::string::npos) << "refilled";
}

TEST_F(GoldMineGameTest, APressInPlayTakesTheButtonsOutOfReachUntilItsRelease) {
    struct Case {
        const char* what;
        int state;
        float x, y;
        bool drags, takesButtons;
    };
    const Case cases[] = {
        {"on the board in play", Logic::STATE_PLAY, 300, 300, true, true},
        {"off the board in play", Logic::STATE_PLAY, 100, 300, false, true},
        {"on the board while settling", Logic::STATE_SETTLE, 300, 300, false, false},
        {"on the board with the exit asked", Logic::STATE_EXIT_ASKED, 300, 300, false, false},
    };
    Enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameLogic().state = c.state;
        t.Down(c.x, c.y);
        EXPECT_EQ(GameLogic().Dragging, c.drags);
        EXPECT_EQ(ButtonsTakeMouse(), !c.takesButtons);
        // The release gives the buttons back also when play has stopped meanwhile.
        GameLogic().state = Logic::STATE_NO_MOVES;
        t.Up(c.x, c.y);
        EXPECT_TRUE(ButtonsTakeMouse());
        EXPECT_EQ(GameLogic().Dragging, c.drags) << "only a release in play ends a drag";
        GameLogic().state = Logic::STATE_PLAY;
        t.Up(c.x, c.y);
        EXPECT_FALSE(GameLogic().Dragging);
    }
}

} // namespace
