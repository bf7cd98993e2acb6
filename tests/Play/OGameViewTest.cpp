// The kingdom view of the sample mission: what it makes, what it shows, its objectives, the
// merchant screen and cutscenes it opens, and clicks on buildings (mini-game entries and the
// potion or orb in hand).

#include "ViewHarness.h"

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

TEST(OGameView, CreateMakesTheBarsTheEmptyStripAndTakesTheKeys) {
    ViewHarness t;
    OGameView& view = t.View();
    // The view shares the game's logic object, and both bars are children of the view.
    EXPECT_EQ(view.logic, t.game->logic);
    ASSERT_NE(view.resourceBar, nullptr);
    ASSERT_NE(view.guiBar, nullptr);
    EXPECT_EQ(view.resourceBar->parent, &view);
    EXPECT_EQ(view.guiBar->parent, &view);
    EXPECT_TRUE(view.showObjectiveText);
    // The objective strip sits at 156, 578 and starts empty, and no item is in hand.
    EXPECT_EQ(view.objectiveStrip.x, 156);
    EXPECT_EQ(view.objectiveStrip.y, 578);
    EXPECT_EQ(view.objectiveText.GetText(), "");
    EXPECT_TRUE(view.dialogElements.IsValid()) << "spritefonts/dialog_elements.png is held";
    EXPECT_EQ(view.armedItem, 0);
    // The window's keys go to the view, which hands them on to its button bar.
    EXPECT_EQ(t.win.win.GetKeyEventGismo(), view.GetKeyEventGismo());
    EXPECT_EQ(view.GetKeyEventGismo(), view.guiBar);
    EXPECT_EQ(gLuaFrame->mainView, &view);
}

// The sample mission's script shows objectives of its own: these tests run a quiet one.
const char* const kQuietScript = "QZ = QZ or {}\n";

TEST(OGameView, TheStripShowsWhileAllowedAndNotEmptyAndTheBarsFollowGuiShown) {
    ViewHarness t(1, kQuietScript);
    OGameView& view = t.View();
    struct Row {
        bool allowed;
        const char* text;
        bool guiShown;
        bool strip;
    };
    // The strip shows only when allowed and the text is not empty, whatever guiShown is (last
    // row); the bars follow guiShown alone.
    const Row rows[] = {
        {true, "", true, false},
        {true, "Build a house", true, true},
        {false, "Build a house", false, false},
        {true, "Build a house", false, true},
    };
    for (const Row& row : rows) {
        view.showObjectiveText = row.allowed;
        view.objectiveText.SetText(row.text);
        view.guiShown = row.guiShown;
        // A step is run after each row's settings, since the visibility checked below is applied
        // on a step.
        t.Step();
        const std::string name = std::string(row.text) + (row.allowed ? " allowed" : "");
        EXPECT_EQ(view.objectiveStrip.visible, row.strip) << name;
        EXPECT_EQ(view.objectiveText.visible, row.strip) << name;
        EXPECT_EQ(view.resourceBar->visible, row.guiShown) << name;
        EXPECT_EQ(view.guiBar->visible, row.guiShown) << name;
    }
}

TEST(OGameView, ObjectivesAreShownReplacedAndCompleted) {
    ViewHarness t(1, kQuietScript);
    OGameView& view = t.View();
    view.ShowObjective("obj_b", "Build a farm");
    view.ShowObjective("obj_a", "Build a house");
    // The strip shows the text of the objective shown last, not the first one shown.
    EXPECT_EQ(view.objectiveText.GetText(), "Build a house");
    view.CompleteObjective("obj_a");
    EXPECT_EQ(t.Played(SOUND_OBJECTIVE_COMPLETE), 1u);
    // Completing the shown objective plays the completion sound once and empties the text, and the
    // next step hides the strip.
    EXPECT_EQ(view.objectiveText.GetText(), "") << "the strip hides";
    t.Step();
    EXPECT_FALSE(view.objectiveStrip.visible);
    // Shown again, an objective is open again with its new text.
    view.ShowObjective("obj_b", "Build two farms");
    // Completing an id never shown makes a completed objective without text.
    view.CompleteObjective("obj_never");
    // obj_b is open again with its latest text, obj_a stays complete with its text, and obj_never
    // is completed with an empty text, making three entries in all.
    const OGameViewBase::Objectives expected{{"obj_a", {true, "Build a house"}},
                                             {"obj_b", {false, "Build two farms"}},
                                             {"obj_never", {true, ""}}};
    ASSERT_EQ(view.objectives.size(), expected.size());
    for (const auto& [id, objective] : expected) {
        EXPECT_EQ(view.objectives[id].completed, objective.completed) << id;
        EXPECT_EQ(view.objectives[id].text, objective.text) << id;
    }
    // GetObjectives hands out the view's own map, not a copy.
    EXPECT_EQ(view.GetObjectives(), &view.objectives) << "what the diary lists";
}

TEST(OGameView, TheMerchantScreenAndCutscenesPauseAndReplaceTheirPanel) {
    ViewHarness t;
    OGameView& view = t.View();
    t.World().merchant.shipNo = 3;
    t.Do([&] { view.ShowMerchantShipInside(); });
    EXPECT_TRUE(t.Paused());
    EXPECT_EQ(t.Take(), (Log{"+merchant 3"}));
    ASSERT_NE(view.merchant, nullptr);
    EXPECT_EQ(view.merchant->parent, &view);
    // The merchant screen fills the whole 800 by 600 window as a child of the view.
    EXPECT_EQ(view.merchant->width, 800);
    EXPECT_EQ(view.merchant->height, 600);
    t.Do([&] { view.ShowMerchantShipInside(); });
    // Showing it a second time removes the first screen before adding the new one.
    EXPECT_EQ(t.Take(), (Log{"-merchant 3", "+merchant 3"}));

    // The pause is released first, so the pause checked next can only come from the cutscene.
    t.game->logic->SetPause(false);
    t.Do([&] { view.StartCutscene("m02_cut", 3, 2); });
    EXPECT_TRUE(t.Paused());
    t.Do([&] { view.StartCutscene("m02_cut", 4, 0); });
    // A second cutscene replaces the first: its lines show the old one removed before the new one
    // is added.
    EXPECT_EQ(t.Take(),
              (Log{"+cutscene m02_cut 3 2", "-cutscene m02_cut 3 2", "+cutscene m02_cut 4 0"}));
    ASSERT_NE(view.cutscene, nullptr);
    EXPECT_EQ(view.cutscene->x, 0);
    EXPECT_EQ(view.cutscene->width, 800);
}

// A click on the finished saw mill of the sample mission.
TEST(OGameView, AClickEntersTheMiniGameOnlyWhenAllowedAndNoPalaceIsStarted) {
    struct Row {
        bool active;
        int palacePhase;
        bool enters;
    };
    // The saw mill's mini-game is entered only when it is active and no palace phase has started;
    // each refusal plays the locked sound instead.
    const Row rows[] = {{true, 0, true}, {false, 0, false}, {true, 1, false}};
    for (const Row& row : rows) {
        ViewHarness t;
        OBuilding* mill = t.Finished("SawMill");
        ASSERT_NE(mill, nullptr);
        t.View().sawMillActive = row.active;
        gProfile.Buildings.PalacePhase = row.palacePhase;
        t.ForgetSounds();
        t.win.Click(int(mill->position.x), int(mill->position.y));
        const std::string name = std::to_string(row.active) + " " + std::to_string(row.palacePhase);
        EXPECT_EQ(t.game->sawMillGame != nullptr, row.enters) << name;
        // Entering the mini-game hides the kingdom view.
        EXPECT_EQ(t.View().visible, !row.enters) << name;
        EXPECT_EQ(t.Played(SOUND_LOCKED), row.enters ? 0u : 1u) << name;
    }
    // Far from every building nothing happens.
    ViewHarness t;
    // The corner 790, 590 is far from every building, so the click neither hides the view nor
    // plays the locked sound.
    t.win.Click(790, 590);
    EXPECT_TRUE(t.View().visible);
    EXPECT_EQ(t.Played(SOUND_LOCKED), 0u);
}

TEST(OGameView, DuringTheIntroAndOutroClicksAreIgnoredEvenWithAnItemInHand) {
    // Intro and outro states 1 and 2 both leave the item, the pause and the mini-game untouched
    // and add nothing to the log.
    for (int state : {1, 2}) {
        ViewHarness t;
        OBuilding* mill = t.Finished("SawMill");
        gProfile.IntroOutroState = state;
        t.View().armedItem = 13;
        t.game->logic->SetPause(true);
        t.Do([&] { t.win.Click(int(mill->position.x), int(mill->position.y)); });
        EXPECT_EQ(t.View().armedItem, 13) << state;
        EXPECT_TRUE(t.Paused()) << state;
        EXPECT_EQ(t.game->sawMillGame, nullptr) << state;
        EXPECT_EQ(t.Take(), Log{}) << state;
    }
}

TEST(OGameView, AnOrbDroppedOnEmptyGroundIsGivenBack) {
    ViewHarness t;
    t.Send(MSG_OPEN_CHEST);
    t.Send(MSG_CHEST_CLOSED, 13);
    // The cursor is set to the third orb's image (CURSOR_ORB_01 + 2) so the test can see it return
    // to the plain cursor.
    gMainWindow->SetCursor(eCursorSprite(CURSOR_ORB_01 + 2));
    t.Take();
    ASSERT_TRUE(t.Paused());
    t.Do([&] { t.win.Click(790, 590); });
    EXPECT_FALSE(t.Paused());
    // Dropping the orb on empty ground gives it back, plays the locked sound, unpauses the game,
    // empties the hand and brings back the bar and its clicks.
    EXPECT_TRUE(gProfile.MerchantItem.Items[8]) << "the third orb";
    EXPECT_EQ(t.Played(SOUND_LOCKED), 1u);
    EXPECT_EQ(ViewHarness::Cursor(), "cursor.png");
    EXPECT_EQ(t.View().armedItem, 0);
    EXPECT_EQ(t.Take(), (Log{"-bar hidden", "-bar clicks off"}));
}

TEST(OGameView, APotionCuresOnlyTheBuildingOfItsPirate) {
    struct Row {
        int potion;
        bool cured;
    };
    for (const Row& row : {Row{4, true}, Row{5, false}}) {
        ViewHarness t;
        OBuilding* mill = t.Finished("SawMill");
        // The mill is pirated with 4, so potion 4 matches it and potion 5 does not.
        mill->StartPirating(pos2{0, 0}, 4);
        t.View().armedItem = row.potion;
        t.win.Click(int(mill->position.x), int(mill->position.y));
        EXPECT_EQ(mill->pirated, !row.cured) << row.potion;
        // Item n is kept at index n - 1: the curing potion 4 is used up, while potion 5 is given
        // back and the locked sound plays.
        EXPECT_EQ(gProfile.MerchantItem.Items[row.potion - 1], !row.cured) << row.potion;
        EXPECT_EQ(t.Played(SOUND_LOCKED), row.cured ? 0u : 1u) << row.potion;
        // Whichever way it goes, a click with an item in hand never enters the mini-game.
        EXPECT_EQ(t.game->sawMillGame, nullptr) << "the item's click enters nothing";
    }
}

} // namespace
