// The mini-game frame under the kingdom's game object: entering and leaving, the help screen,
// the exit question and the game-over notice, and the pause shared by the kingdom clock and
// the game's world; played by the test mini-game on the rows of the real games.

#include "MiniGameInfo.h"
#include "ODialog.h"
#include "OGameLogic.h"
#include "OGameView.h"
#include "OHelpScreen.h"
#include "OLuaFrame.h"
#include "OParticleFrame.h"
#include "OProfile.h"
#include "OSound.h"
#include "RunningMiniGame.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Texts = std::vector<std::string>;

void Click(OButton& button) {
    button.CallGismo(MSG_BUTTON_CLICKED, 0);
}

// The running game's dialog answers value, as its buttons report it.
void Answer(RunningMiniGameHarness& t, int value) {
    ASSERT_NE(t.View().dialog, nullptr);
    t.View().dialog->CallGismo(MSG_DIALOG_CLOSED, value);
}

TEST(OMiniGameFrame, EnteringBuildsTheGameUnderTheKingdomAndLeavingTakesItAway) {
    RunningMiniGameHarness t(MINIGAME_SAWMILL);
    const std::string save = t.mg.widgets.folders.Prefs("profiles/00/mission.save");
    t.Step();
    const uint64_t tick = t.game->logic->tick;
    t.Enter();
    ASSERT_NE(t.Game(), nullptr);
    EXPECT_EQ(t.TakeCallbacks(), Texts{"OnMiniGameEnter_SawMill"});
    EXPECT_TRUE(std::filesystem::exists(save));
    // The tree: game under the kingdom's game object, view under the game with the key focus
    // and its two buttons shown; the view is the host's mini-game view, the kingdom hidden.
    EXPECT_EQ(t.Game()->parent, t.game);
    EXPECT_EQ(t.View().parent, t.Game());
    // Keys reach the view (through its resource bar, which takes them first and passes them on).
    EXPECT_EQ(t.game->keyFocusChild, t.Game());
    EXPECT_EQ(t.Game()->keyFocusChild, &t.View());
    EXPECT_TRUE(t.View().helpButton.visible);
    EXPECT_TRUE(t.View().backButton.visible);
    EXPECT_EQ(t.View().resourceBar.parent, &t.View());
    EXPECT_EQ(t.View().resourceBar.type, MINIGAME_SAWMILL);
    EXPECT_EQ(gLuaFrame->miniGameView, &t.View());
    EXPECT_TRUE(gSound.effectsMuted) << "the kingdom's sounds are silent";
    EXPECT_FALSE(t.game->view->visible);
    EXPECT_EQ(t.Logic().state, OMiniGameLogic::STATE_SETUP);
    ASSERT_NE(t.Logic().world, nullptr);
    EXPECT_EQ(t.Logic().world->List(t.Logic().world->units).live, 1);
    EXPECT_EQ(t.Logic().world->List(t.Logic().world->pictures).live, 1);

    // Both run: the game's logic and world, and the kingdom behind it.
    t.Steps(60);
    EXPECT_EQ(t.Logic().state, OMiniGameLogic::STATE_PLAY);
    EXPECT_EQ(t.Logic().updates, 60);
    EXPECT_EQ(t.Logic().world->StepCount, 60u);
    EXPECT_EQ(t.game->logic->tick, tick + 60);
    EXPECT_TRUE(t.Lua("assert(QZ.seconds == 2)"));

    // Back, then yes: the game goes at once, the kingdom comes back.
    Click(t.View().backButton);
    t.Step();
    Answer(t, 1);
    EXPECT_EQ(t.Game(), nullptr);
    EXPECT_EQ(t.TakeCallbacks(), Texts{"OnMiniGameExit_SawMill"});
    EXPECT_EQ(gLuaFrame->miniGameView, nullptr);
    EXPECT_FALSE(gSound.effectsMuted);
    EXPECT_TRUE(t.game->view->visible);
    EXPECT_EQ(t.mg.widgets.win.win.GetKeyEventGismo(), t.game->view->GetKeyEventGismo())
        << "the keys back to the kingdom view";
    EXPECT_FALSE(t.KingdomPaused());
    // The world's end took its effect groups with it.
    const Texts kills = t.mg.particles->Calls("KillGroup");
    EXPECT_EQ(kills, (Texts{"KillGroup g3", "KillGroup g4"}));
}

TEST(OMiniGameFrame, EnteringAgainStartsAFreshGame) {
    RunningMiniGameHarness t(MINIGAME_FARM);
    t.Enter();
    t.Step();
    t.Logic().state = 7;
    t.Logic().restarts = 5;
    t.game->view->CallGismo(MSG_EXIT_FARM, 0);
    ASSERT_EQ(t.Game(), nullptr);
    t.Enter();
    ASSERT_NE(t.Game(), nullptr);
    t.Step();
    EXPECT_EQ(t.Logic().state, OMiniGameLogic::STATE_PLAY);
    EXPECT_EQ(t.Logic().restarts, 0);
    EXPECT_EQ(t.Logic().data->rounds, 1);
    EXPECT_EQ(t.Logic().updates, 1);
}

// The exit question on the rows of the real games: the states that may ask, the answer no
// back to the state asked in with both clocks running, yes leaving.
TEST(OMiniGameFrame, TheExitQuestion) {
    struct Row {
        eMiniGameType type;
        int state;     // when back is clicked
        bool allowed;  // back acts in that state
        bool pausesAt; // the world pauses at the click (else at the next render)
    };
    const Row rows[] = {
        {MINIGAME_SAWMILL, 0, true, true},      {MINIGAME_SAWMILL, 2, false, false},
        {MINIGAME_GOLDMINE, 0, true, true},     {MINIGAME_FARM, 0, true, false},
        {MINIGAME_FARM, 35, false, false},      {MINIGAME_WATERMILL, 29, true, true},
        {MINIGAME_WATERMILL, 30, false, false}, {MINIGAME_TAVERN, 12, true, true},
        {MINIGAME_STONEMINE, 0, true, true},    {MINIGAME_WINDMILL, 0, true, true},
        {MINIGAME_WINDMILL, 1, false, false},
    };
    for (const Row& row : rows) {
        const sMiniGameInfo& info = MiniGameInfo(row.type);
        SCOPED_TRACE(std::string(info.name) + " in state " + std::to_string(row.state));
        RunningMiniGameHarness t(row.type);
        t.Enter();
        t.Step();
        // Only the saw mill, gold mine, farm and wind mill show the kingdom's counters.
        EXPECT_EQ(t.View().resourceBar.parent != nullptr, info.resourceBar >= 0);
        if (info.resourceBar >= 0) {
            EXPECT_EQ(int(t.View().resourceBar.type), info.resourceBar);
        }
        t.Logic().state = row.state;
        if (row.state == OMiniGameLogic::STATE_GAME_OVER)
            TestGameLogic::info.gameOverDialog = nullptr; // keep the game-over notice away
        Click(t.View().backButton);
        if (!row.allowed) {
            t.Step();
            EXPECT_EQ(t.Logic().state, row.state);
            EXPECT_EQ(t.View().dialog, nullptr);
            EXPECT_FALSE(t.KingdomPaused());
            continue;
        }
        EXPECT_EQ(t.View().SavedState, row.state);
        EXPECT_EQ(t.Logic().state, OMiniGameLogic::STATE_EXIT_ASKED);
        EXPECT_EQ(t.Logic().world->IsPaused(), row.pausesAt);
        t.Step();
        const uint64_t tick = t.game->logic->tick;
        EXPECT_EQ(t.Logic().state, OMiniGameLogic::STATE_EXIT_SHOWN);
        EXPECT_TRUE(t.KingdomPaused());
        EXPECT_TRUE(t.Logic().world->IsPaused());
        ASSERT_NE(t.View().dialog, nullptr);
        EXPECT_EQ(t.View().dialog->props.name, info.exitDialog);
        EXPECT_EQ(t.View().dialog->props.kind, "Exit");
        EXPECT_EQ(t.View().dialog->props.text, gProfile.Messages["mg_exit"]);
        // The kingdom stands while the question is shown.
        t.Steps(10);
        EXPECT_EQ(t.game->logic->tick, tick);

        Answer(t, 2);
        EXPECT_EQ(t.Logic().state, row.state);
        EXPECT_EQ(t.View().dialog, nullptr);
        EXPECT_FALSE(t.KingdomPaused());
        t.Step();
        EXPECT_FALSE(t.Logic().world->IsPaused());
        EXPECT_EQ(t.game->logic->tick, tick + 1);

        Click(t.View().backButton);
        t.Step();
        Answer(t, 1);
        EXPECT_EQ(t.Game(), nullptr);
        EXPECT_FALSE(t.KingdomPaused());
        EXPECT_EQ(t.TakeCallbacks(), (Texts{"OnMiniGameEnter_" + std::string(info.name),
                                            "OnMiniGameExit_" + std::string(info.name)}));
    }
}

TEST(OMiniGameFrame, GameOverShowsTheNoticeAndAnyAnswerRestarts) {
    for (int answer : {1, 2}) {
        RunningMiniGameHarness t(MINIGAME_WINDMILL);
        t.Enter();
        t.Step();
        t.Logic().state = OMiniGameLogic::STATE_GAME_OVER;
        t.Step();
        EXPECT_EQ(t.Logic().state, OMiniGameLogic::STATE_FAILURE_SHOWN);
        EXPECT_TRUE(t.KingdomPaused());
        ASSERT_NE(t.View().dialog, nullptr);
        EXPECT_EQ(t.View().dialog->props.name, "WindMillGameOver");
        EXPECT_EQ(t.View().dialog->props.kind, "Failure");
        EXPECT_EQ(t.View().dialog->props.text, gProfile.Messages["mg_gameover_windmill"]);
        EXPECT_FALSE(t.View().dialog->props.text.empty());
        Answer(t, answer);
        EXPECT_EQ(t.Logic().restarts, 1) << answer;
        EXPECT_FALSE(t.KingdomPaused());
        t.Step();
        EXPECT_EQ(t.Logic().state, OMiniGameLogic::STATE_PLAY);
        EXPECT_NE(t.Game(), nullptr) << "the game goes on";
    }
    // A game without a game-over notice stays in state 1.
    RunningMiniGameHarness t(MINIGAME_SAWMILL);
    t.Enter();
    t.Step();
    t.Logic().state = OMiniGameLogic::STATE_GAME_OVER;
    t.Step();
    EXPECT_EQ(t.Logic().state, OMiniGameLogic::STATE_GAME_OVER);
    EXPECT_EQ(t.View().dialog, nullptr);
}

TEST(OMiniGameFrame, AMissingQuestionTextShowsItsId) {
    RunningMiniGameHarness t(MINIGAME_FARM);
    gProfile.Messages.erase("mg_exit");
    gProfile.Messages.erase("mg_gameover_farm");
    t.Enter();
    t.Step();
    Click(t.View().backButton);
    t.Step();
    ASSERT_NE(t.View().dialog, nullptr);
    EXPECT_EQ(t.View().dialog->props.text, "mg_exit");
    Answer(t, 2);
    t.Logic().state = OMiniGameLogic::STATE_GAME_OVER;
    t.Step();
    ASSERT_NE(t.View().dialog, nullptr);
    EXPECT_EQ(t.View().dialog->props.text, "mg_gameover_farm");
}

TEST(OMiniGameFrame, HelpPausesBothClocksUntilItsScreenCloses) {
    RunningMiniGameHarness t(MINIGAME_FARM);
    t.Enter();
    t.Step();
    t.TakeCallbacks();
    // Not outside the allowed states.
    t.Logic().state = 3;
    Click(t.View().helpButton);
    EXPECT_EQ(t.View().helpScreen, nullptr);
    t.Logic().state = OMiniGameLogic::STATE_PLAY;

    Click(t.View().helpButton);
    ASSERT_NE(t.View().helpScreen, nullptr);
    EXPECT_EQ(t.View().helpScreen->parent, &t.View());
    EXPECT_TRUE(t.KingdomPaused());
    EXPECT_TRUE(t.Logic().world->IsPaused());
    const uint64_t tick = t.game->logic->tick;
    t.Step();
    EXPECT_EQ(t.game->logic->tick, tick);
    // Its exit button, then the fade-out: "OnChestClosed" and the screen gone, both resumed.
    Click(t.View().helpScreen->exitButton);
    t.StepUntil([&] { return !t.View().helpScreen; }, 30);
    EXPECT_EQ(t.View().helpScreen, nullptr);
    EXPECT_EQ(t.TakeCallbacks(), Texts{"OnChestClosed"});
    EXPECT_FALSE(t.KingdomPaused());
    EXPECT_FALSE(t.Logic().world->IsPaused());
    const uint64_t resumed = t.game->logic->tick;
    t.Step();
    EXPECT_EQ(t.game->logic->tick, resumed + 1);
}

TEST(OMiniGameFrame, TheMouseTrailStopsOnlyForItsFourGames) {
    for (int type = MINIGAME_SAWMILL; type < MINIGAME_TYPE_COUNT; type++) {
        RunningMiniGameHarness t{eMiniGameType(type)};
        const OParticle* trail =
            gParticleFrame.GetParticle(t.mg.widgets.win.win.MouseTrailParticle);
        ASSERT_NE(trail, nullptr);
        t.Enter();
        EXPECT_EQ(trail->emitting, !MiniGameInfo(type).stopsMouseTrail) << type;
        t.game->view->CallGismo(MiniGameInfo(type).exitMessage, 0);
        EXPECT_TRUE(trail->emitting) << type;
    }
}

} // namespace
