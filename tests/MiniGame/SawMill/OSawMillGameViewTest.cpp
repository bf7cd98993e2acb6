// The saw mill under the kingdom's game object: entered by its message as the program registers
// it, played with the mouse through the window's event path, left by the exit question; the
// world stands whenever the kingdom clock does.

#include "MiniGameInfo.h"
#include "ODialog.h"
#include "OGameLogic.h"
#include "OGameViewBase.h"
#include "OMiniGameStoneBG.h"
#include "OProfile.h"
#include "OSawMillGame.h"
#include "OSawMillGameData.h"
#include "OSawMillWorld.h"
#include "RunningMiniGame.h"
#include "SawMillBoard.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

class SawMillGameTest : public testing::Test {
protected:
    SawMillGameTest() { gProfile.Resources.Wood = 0; }
    ~SawMillGameTest() override { gProfile.Resources.Wood = 0; }

    OSawMillGameLogic& Logic() { return t.Logic(); }
    OSawMillWorld& World() { return *t.Logic().world; }
    sSawMillBoard& Board() { return t.Logic().data->board; }

    // Enters, steps until the first board is in play and finds the pair the hint would show.
    void EnterAndPlay() {
        t.Enter();
        ASSERT_NE(t.Game(), nullptr);
        t.StepUntil([&] { return Logic().state == OSawMillGameLogic::STATE_PLAY; }, 200);
        ASSERT_EQ(Logic().state, OSawMillGameLogic::STATE_PLAY);
        ASSERT_TRUE(FindPair(Board(), first, second));
        stone = Stone(first);
        ASSERT_NE(stone, nullptr);
    }
    // The screen point in the middle of a stone's place.
    pos2 Point(const sStonePlace& place) {
        const sLayer& layer = Board().Layers[place.layer];
        return {float(SAWMILL_LEFT + layer.OffsetX + 40 * (place.cell % SAWMILL_COLUMNS) + 20),
                float(SAWMILL_TOP + layer.OffsetY + 40 * (place.cell / SAWMILL_COLUMNS) + 20)};
    }
    OMiniGameStoneBG* Stone(const sStonePlace& place) {
        const int id = Board().Layers[place.layer].StoneIds[place.cell];
        ODim<OEntity*>& stones = World().List(World().stones);
        return stones.IsValid(id) ? static_cast<OMiniGameStoneBG*>(stones[id]) : nullptr;
    }

    RunningGameHarness<OSawMillGame> t{MINIGAME_SAWMILL, "sawmill"};
    sStonePlace first, second;         // a free pair of the board in play
    OMiniGameStoneBG* stone = nullptr; // the first one's stone
};

TEST_F(SawMillGameTest, MessageFourteenEntersTheSawMillAndTheExitQuestionLeavesIt) {
    ASSERT_NE(OGame::GetMiniGameCreator(MINIGAME_SAWMILL), nullptr);
    t.Enter();
    ASSERT_NE(t.Game(), nullptr) << "the registered creator makes the saw mill";
    EXPECT_EQ(t.TakeCallbacks(), Texts{"OnMiniGameEnter_SawMill"});
    EXPECT_EQ(&t.View().game, &Logic());
    EXPECT_EQ(t.View().resourceBar.parent, &t.View());
    EXPECT_EQ(t.View().resourceBar.type, MINIGAME_SAWMILL);
    EXPECT_EQ(Logic().state, OSawMillGameLogic::STATE_NEW_BOARD);
    t.Step();
    EXPECT_EQ(Logic().state, OSawMillGameLogic::STATE_FADING_IN) << "the first board loads";
    EXPECT_GT(World().SumStones(), 0);
    t.StepUntil([&] { return Logic().state == OSawMillGameLogic::STATE_PLAY; }, 200);
    ASSERT_EQ(Logic().state, OSawMillGameLogic::STATE_PLAY);

    // Back pauses the world at once; the question is "SawMillExit"; no plays on.
    t.View().backButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    EXPECT_EQ(Logic().state, OSawMillGameLogic::STATE_EXIT_ASKED);
    EXPECT_TRUE(World().IsPaused());
    const uint64_t timeLeft = Logic().TimeLeft;
    t.Step();
    ASSERT_NE(t.View().dialog, nullptr);
    EXPECT_EQ(t.View().dialog->props.name, "SawMillExit");
    t.Steps(20);
    EXPECT_EQ(Logic().TimeLeft, timeLeft) << "no time runs under the question";
    t.View().dialog->CallGismo(MSG_DIALOG_CLOSED, 2);
    EXPECT_EQ(Logic().state, OSawMillGameLogic::STATE_PLAY);
    t.Step();
    EXPECT_LT(Logic().TimeLeft, timeLeft);

    // Yes: message 15 takes the game away; the wood stays as it was.
    gProfile.Resources.Wood = 17;
    t.View().backButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    t.Step();
    t.View().dialog->CallGismo(MSG_DIALOG_CLOSED, 1);
    EXPECT_EQ(t.game->MiniGame(MINIGAME_SAWMILL), nullptr);
    EXPECT_EQ(t.TakeCallbacks(), Texts{"OnMiniGameExit_SawMill"});
    EXPECT_EQ(gProfile.Resources.Wood, 17);
}

TEST_F(SawMillGameTest, AMoveHoversAReleaseTakesAStoneAndAPressDoesNothing) {
    EnterAndPlay();

    t.Move(Point(first));
    EXPECT_FLOAT_EQ(stone->Alpha, 0.5f) << "a hover dims the free stone";
    EXPECT_EQ(World().FirstCell, -1);
    t.Down(Point(first));
    EXPECT_EQ(World().FirstCell, -1) << "a press takes nothing";
    t.Up(Point(first));
    EXPECT_EQ(World().FirstLayer, first.layer);
    EXPECT_EQ(World().FirstCell, first.cell);

    // The second stone of the pair matches: the pair leaves the board.
    t.Down(Point(second));
    t.Up(Point(second));
    EXPECT_EQ(Board().Layers[first.layer].Cells[first.cell], STONE_NONE);
    EXPECT_EQ(Board().Layers[second.layer].Cells[second.cell], STONE_NONE);
    EXPECT_EQ(World().FirstCell, -1);
}

TEST_F(SawMillGameTest, TheMouseActsInPlayOnly) {
    EnterAndPlay();
    const int play = Logic().state;
    for (int state : {OSawMillGameLogic::STATE_FADING_IN, OSawMillGameLogic::STATE_BOARD_ENDING,
                      OSawMillGameLogic::STATE_EXIT_ASKED, OSawMillGameLogic::STATE_EXIT_SHOWN}) {
        SCOPED_TRACE(state);
        Logic().state = state;
        Logic().IdleSteps = 100;
        t.Move(Point(first));
        t.Up(Point(first));
        EXPECT_FLOAT_EQ(stone->Alpha, 1.0f);
        EXPECT_EQ(World().FirstCell, -1);
        EXPECT_EQ(Logic().IdleSteps, 100u) << "the release did not count as a click";
    }
    Logic().state = play;
    // In play any release counts as a click, also off the board; a move does not.
    Logic().IdleSteps = 100;
    t.Move({100, 300});
    EXPECT_EQ(Logic().IdleSteps, 100u);
    t.Up({100, 300});
    EXPECT_EQ(Logic().IdleSteps, 0u);
    EXPECT_EQ(World().FirstCell, -1);
}

TEST_F(SawMillGameTest, TheWorldStandsWhileTheKingdomClockIsPaused) {
    EnterAndPlay();
    // A script dialog's pause, or any other of the kingdom clock, reaches the world at the
    // next render.
    t.game->logic->SetPause(true);
    t.Step();
    EXPECT_TRUE(World().IsPaused());
    const uint64_t timeLeft = Logic().TimeLeft;
    t.Steps(300);
    EXPECT_EQ(Logic().TimeLeft, timeLeft);
    EXPECT_EQ(World().FirstCell, -1) << "no hint after 300 paused steps";
    // The world resumes at the render of the next step, after that step's rules.
    t.game->logic->SetPause(false);
    t.Step();
    EXPECT_FALSE(World().IsPaused());
    EXPECT_EQ(Logic().TimeLeft, timeLeft);
    t.Step();
    EXPECT_EQ(Logic().TimeLeft, timeLeft - 1);
}

TEST_F(SawMillGameTest, WithTheHelpOpenForAMinuteNothingMoves) {
    EnterAndPlay();
    t.View().helpButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    ASSERT_NE(t.View().helpScreen, nullptr);
    const uint64_t timeLeft = Logic().TimeLeft;
    const int stones = World().SumStones();
    const int wood = gProfile.Resources.Wood;
    t.Steps(60 * 50);
    EXPECT_EQ(Logic().state, OSawMillGameLogic::STATE_PLAY);
    EXPECT_EQ(Logic().TimeLeft, timeLeft);
    EXPECT_EQ(World().SumStones(), stones);
    EXPECT_EQ(World().FirstCell, -1) << "no hint";
    EXPECT_EQ(gProfile.Resources.Wood, wood);
    EXPECT_TRUE(World().IsPaused());
}

} // namespace
