// The wind mill under the kingdom's game object: entered by its message as the program registers
// it, played with the mouse through the window's event path (picking grains in any state,
// dragging and dropping them into their slots), its questions ending the drag, and left by the
// exit question.

#include "MiniGameInfo.h"
#include "ODialog.h"
#include "OProfile.h"
#include "OWindMillGame.h"
#include "RunningMiniGame.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

class WindMillGameTest : public testing::Test {
protected:
    WindMillGameTest() { gProfile.Resources.Flour = 0; }
    ~WindMillGameTest() override { gProfile.Resources.Flour = 0; }

    OWindMillGameLogic& Logic() { return t.Logic(); }
    OWindMillGameView& View() { return t.View(); }
    OWindMillWorld& World() { return *t.Logic().world; }

    template <typename T> std::vector<T*> All(int list) {
        return EntitiesOf<T>(World(), list, [](T*) { return true; });
    }
    // The first grain on the line, not held and not falling.
    OMiniGameBG* FreeGrain() {
        for (OMiniGameBG* grain : All<OMiniGameBG>(World().grains))
            if (!grain->Dragged && !grain->frozen && grain->FallSpeed == 0)
                return grain;
        return nullptr;
    }
    // The shown slot of a grain's kind; null when it is hidden.
    OMiniGameMillStone* SlotFor(const OMiniGameBG* grain) {
        for (OMiniGameMillStone* slot : All<OMiniGameMillStone>(World().millstones))
            if (!slot->frozen && slot->proto->MatchID == grain->proto->MatchID)
                return slot;
        return nullptr;
    }
    // Enters and steps until a grain is on the line and its slot shows.
    void EnterAndPlay() {
        t.Enter();
        ASSERT_NE(t.Game(), nullptr);
        t.StepUntil([&] { return FreeGrain() && SlotFor(FreeGrain()); }, 400);
        ASSERT_EQ(Logic().state, OMiniGameLogic::STATE_PLAY);
        ASSERT_NE(FreeGrain(), nullptr);
        ASSERT_NE(SlotFor(FreeGrain()), nullptr);
    }
    // Presses on the first free grain.
    OMiniGameBG* Pick() {
        OMiniGameBG* grain = FreeGrain();
        if (grain)
            t.Down(grain->position.x, grain->position.y);
        return grain;
    }
    int Grains() { return int(All<OMiniGameBG>(World().grains).size()); }

    RunningGameHarness<OWindMillGame> t{MINIGAME_WINDMILL, "windmill"};
};

TEST_F(WindMillGameTest, MessageTwentySixEntersTheWindMillAndTheExitQuestionLeavesIt) {
    ASSERT_NE(OGame::GetMiniGameCreator(MINIGAME_WINDMILL), nullptr);
    t.Enter();
    ASSERT_NE(t.Game(), nullptr) << "the registered creator makes the wind mill";
    EXPECT_EQ(t.TakeCallbacks(), Texts{"OnMiniGameEnter_WindMill"});
    EXPECT_EQ(&View().game, &Logic());
    EXPECT_EQ(View().resourceBar.parent, &View());
    EXPECT_EQ(View().resourceBar.type, MINIGAME_WINDMILL);
    EXPECT_EQ(Logic().state, OMiniGameLogic::STATE_SETUP);
    t.Step();
    EXPECT_EQ(Logic().state, OMiniGameLogic::STATE_PLAY);
    EXPECT_EQ(All<OMiniGameBagBG>(World().sacks).size(), 2u) << "the first two sacks";

    // Back pauses the world at once; no resumes it at once.
    View().backButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    EXPECT_EQ(Logic().state, OMiniGameLogic::STATE_EXIT_ASKED);
    EXPECT_TRUE(World().IsPaused());
    t.Step();
    ASSERT_NE(View().dialog, nullptr);
    EXPECT_EQ(View().dialog->props.name, "WindMillExit");
    View().dialog->CallGismo(MSG_DIALOG_CLOSED, 2);
    EXPECT_EQ(Logic().state, OMiniGameLogic::STATE_PLAY);
    EXPECT_FALSE(World().IsPaused());

    View().backButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    t.Step();
    View().dialog->CallGismo(MSG_DIALOG_CLOSED, 1);
    EXPECT_EQ(t.game->MiniGame(MINIGAME_WINDMILL), nullptr);
    EXPECT_EQ(t.TakeCallbacks(), Texts{"OnMiniGameExit_WindMill"});
}

TEST_F(WindMillGameTest, AGrainFollowsTheMouseAndGoesIntoItsSlotOnRelease) {
    EnterAndPlay();
    OMiniGameBG* grain = Pick();
    ASSERT_NE(grain, nullptr);
    EXPECT_TRUE(View().dragMode);
    EXPECT_EQ(View().dragged, grain);
    EXPECT_TRUE(grain->Dragged);
    t.Move(300, 250);
    EXPECT_EQ(grain->position.x, 300);
    EXPECT_EQ(grain->position.y, 250);

    // Releases that keep it: over nothing, and at y 66 or above (over the resource bar, told
    // to the view itself) while the grain is over its slot.
    OMiniGameMillStone* slot = SlotFor(grain);
    const int counter = slot->CornsCounter;
    t.Move(700, 100);
    t.Up(700, 100);
    t.Move(slot->position.x, slot->position.y);
    for (float y : {66.0f, 20.0f})
        View().OnMouseUp({slot->position.x, y});
    EXPECT_TRUE(View().dragMode);
    EXPECT_EQ(View().dragged, grain);
    EXPECT_EQ(gProfile.Resources.Flour, 0);

    // Over its slot: the grain goes, the slot counts down and flour is paid.
    const int grains = Grains();
    t.Move(slot->position.x, slot->position.y);
    t.Up(slot->position.x, slot->position.y);
    EXPECT_FALSE(View().dragMode);
    EXPECT_EQ(View().dragged, nullptr);
    EXPECT_EQ(Grains(), grains - 1);
    EXPECT_EQ(slot->CornsCounter, counter - 1);
    EXPECT_EQ(gProfile.Resources.Flour, 1);
}

TEST_F(WindMillGameTest, AGrainPickedWhileTheExitIsAskedIsLostWhenTheQuestionShows) {
    EnterAndPlay();
    View().backButton.CallGismo(MSG_BUTTON_CLICKED, 0);
    // The press has no state test; the other mouse handlers act in play only.
    OMiniGameBG* grain = Pick();
    ASSERT_NE(grain, nullptr);
    EXPECT_TRUE(View().dragMode);
    const pos2 at{grain->position.x, grain->position.y};
    t.Move(at.x + 50, at.y - 50);
    EXPECT_EQ(grain->position.x, at.x) << "a move outside play leaves it";
    const int grains = Grains();
    t.Step();
    ASSERT_NE(View().dialog, nullptr);
    EXPECT_FALSE(View().dragMode);
    EXPECT_EQ(View().dragged, nullptr);
    EXPECT_EQ(Grains(), grains - 1);
    View().dialog->CallGismo(MSG_DIALOG_CLOSED, 2);
    EXPECT_EQ(Logic().state, OMiniGameLogic::STATE_PLAY);
}

TEST_F(WindMillGameTest, GameOverDropsTheHeldGrainAndItsNoticeRestartsWithAnEmptyLift) {
    EnterAndPlay();
    ASSERT_NE(Pick(), nullptr);
    Logic().state = OMiniGameLogic::STATE_GAME_OVER;
    t.Move(400, 400);
    EXPECT_FALSE(View().dragMode) << "the next move drops it";
    EXPECT_EQ(View().dragged, nullptr);

    // Held again when the notice shows: it ends the drag too.
    Logic().state = OMiniGameLogic::STATE_PLAY;
    t.StepUntil([&] { return FreeGrain() != nullptr; }, 200);
    ASSERT_NE(Pick(), nullptr);
    Logic().state = OMiniGameLogic::STATE_GAME_OVER;
    t.Step();
    ASSERT_NE(View().dialog, nullptr);
    EXPECT_EQ(View().dialog->props.name, "WindMillGameOver");
    EXPECT_FALSE(View().dragMode) << "the notice ends the drag";
    View().dialog->CallGismo(MSG_DIALOG_CLOSED, 1);
    EXPECT_EQ(Logic().state, OMiniGameLogic::STATE_PLAY);
    EXPECT_TRUE(All<OMiniGameBagBG>(World().sacks).empty()) << "the lift starts empty";
    EXPECT_TRUE(All<OMiniGameBG>(World().grains).empty());
}

} // namespace
