// The kingdom view of the sample mission with its real bars and panels: the
// panels it makes, the diary reading the view's objectives, the merchant screen around the
// scroll's dialogs, and the story character leaving with its cutscene.

#include "KRandom.h"
#include "OBuildMenu.h"
#include "OCutscene.h"
#include "ODialog.h"
#include "ODiary.h"
#include "OMerchant.h"
#include "OOrbMenu.h"
#include "OScreenSaver.h"
#include "OUnit.h"
#include "OUnitProto.h"
#include "RecordingScript.h"
#include "ViewHarness.h"

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

// Whether the running world has its story character Vuzede.
bool HasVuzede(OWorld& world) {
    // Walks every slot up to units.count, skipping invalid slots and units without a proto, and
    // returns true at the first unit whose type is UNIT_VUZEDE; an empty list gives false.
    for (int i = 0; i < world.units.count; i++) {
        if (world.units.IsValid(i) && world.units[i]->proto &&
            world.units[i]->proto->UnitType == UNIT_VUZEDE)
            return true;
    }
    return false;
}

// A text box's lines joined again.
std::string Words(const OTrueTypeTextBox& box) {
    // Puts a single space only between lines, so one line comes back unchanged and an empty box
    // gives an empty string.
    std::string words;
    for (const OTrueTypeTextGismo* line : box.lines)
        words += (words.empty() ? "" : " ") + line->GetText();
    return words;
}

} // namespace

// Each message sent through CallGismo must leave the matching view pointer holding the concrete
// panel type, or null after the exit message.
TEST(GameViewPanels, TheViewMakesTheRealBarsAndPanels) {
    ViewHarness t;
    OGameView& view = t.View();
    ASSERT_NE(dynamic_cast<OResourceBar*>(view.resourceBar), nullptr);
    EXPECT_EQ(t.Resources().type, MINIGAME_NONE);
    ASSERT_NE(dynamic_cast<OGUIBar*>(view.guiBar), nullptr);

    view.CallGismo(MSG_OPEN_BUILD_MENU, 0);
    EXPECT_NE(dynamic_cast<OBuildMenu*>(view.buildMenu), nullptr);
    view.CallGismo(MSG_BUILD_MENU_EXIT, 0);
    EXPECT_EQ(view.buildMenu, nullptr);
    view.CallGismo(MSG_OPEN_DIARY, 0);
    EXPECT_NE(dynamic_cast<ODiary*>(view.diary), nullptr);
    view.CallGismo(MSG_OPEN_CHEST, 0);
    EXPECT_NE(dynamic_cast<OOrbMenu*>(view.chest), nullptr);
    view.CallGismo(MSG_CHEST_CLOSED, 2);
    EXPECT_FALSE(t.Bar().guiBarClicksEnabled) << "a potion is in hand";
    view.CallGismo(MSG_OPEN_SCREENSAVER, 0);
    EXPECT_NE(dynamic_cast<OScreenSaver*>(view.screenSaver), nullptr);

    // ShowMerchantShipInside reads the ship number from the world, so it is set first; the
    // merchant screen carries it as its merchant field, checked as 2 below.
    t.World().merchant.shipNo = 2;
    view.ShowMerchantShipInside();
    auto* merchant = dynamic_cast<OMerchant*>(view.merchant);
    ASSERT_NE(merchant, nullptr);
    EXPECT_EQ(merchant->merchant, 2u);

    // Only the name and the message count 3 are checked; the last argument is passed on untouched
    // by the test.
    view.StartCutscene("m02_cut", 3, 2);
    auto* cutscene = dynamic_cast<OCutscene*>(view.cutscene);
    ASSERT_NE(cutscene, nullptr);
    EXPECT_EQ(cutscene->name, "m02_cut");
    EXPECT_EQ(cutscene->messageCount, 3u);
}

TEST(GameViewPanels, TheDiaryListsTheViewsObjectivesAndClosesThroughTheView) {
    // The recording script answers OnDiaryClosed with an empty body, so Take later returns just
    // that call's name.
    ViewHarness t(1, RecordingScript({{"OnDiaryClosed", ""}}));
    t.SlideToRest();
    OGameView& view = t.View();
    view.ShowObjective("a_houses", "Build two houses.");
    view.ShowObjective("b_farm", "Build a farm.");
    view.ShowObjective("c_mill", "Build a saw mill.");
    view.CompleteObjective("a_houses");
    view.CompleteObjective("c_mill");
    // Starting on page 0 gives the objectives page; the mail ribbon must then move it to page 1.
    gProfile.DiaryPage = 0;

    t.win.ClickOn(t.Bar().diaryButton);
    auto* diary = dynamic_cast<ODiary*>(view.diary);
    ASSERT_NE(diary, nullptr);
    EXPECT_TRUE(t.Logic().IsPaused());
    // The first completed objective is done with; the later completed one shows in grey.
    ASSERT_EQ(diary->objectiveLines.size(), 2u);
    EXPECT_EQ(Words(*diary->objectiveLines[0]), "Build a farm.");
    EXPECT_EQ(Words(*diary->objectiveLines[1]), "Build a saw mill.");
    // An open objective is drawn with red 0.0, the completed one in grey with red 0.5.
    EXPECT_EQ(diary->objectiveLines[0]->lines[0]->text.colour.r, 0.0f);
    EXPECT_EQ(diary->objectiveLines[1]->lines[0]->text.colour.r, 0.5f);

    // The mails ribbon: the view builds a new diary in its place.
    t.Steps(15);
    // The view replaces the diary on this click, so the old pointer must not be used; it is read
    // again from view.diary.
    t.win.ClickOn(diary->mailRibbon);
    ASSERT_NE(view.diary, nullptr);
    diary = static_cast<ODiary*>(view.diary);
    EXPECT_EQ(gProfile.DiaryPage, 1);
    EXPECT_NE(diary->mailsBackground.parent, nullptr);

    // The exit ribbon: after the fade-out the view deletes it, resumes and shows the bar.
    t.win.ClickOn(diary->exitRibbon);
    // The view deletes the diary only once its fade-out has run, hence the steps before the
    // checks.
    t.Steps(15);
    EXPECT_EQ(view.diary, nullptr);
    EXPECT_FALSE(t.Logic().IsPaused());
    EXPECT_FALSE(t.Bar().hidden);
    EXPECT_EQ(t.Take(), Log{"OnDiaryClosed"});
}

TEST(GameViewPanels, TheScrollsDialogsHideTheScrollAndRefreshTheMerchantsFigures) {
    ViewHarness t;
    t.World().merchant.shipNo = 1;
    t.View().ShowMerchantShipInside();
    auto* merchant = dynamic_cast<OMerchant*>(t.View().merchant);
    ASSERT_NE(merchant, nullptr);
    // Steps at most 400 times for the screen to reach TRADING, so a screen that never gets there
    // fails the assert instead of hanging.
    for (int i = 0; i < 400 && merchant->state != OMerchant::TRADING; i++)
        t.Step();
    ASSERT_EQ(merchant->state, OMerchant::TRADING);
    // Large stocks so no price in the scroll's dialogs can fall short during the test.
    gProfile.Resources = {5000, 5000, 5000, 5000, 5000, 100};

    t.win.ClickOn(merchant->scrollButton);
    ODialog* hint = t.View().dialog;
    ASSERT_NE(hint, nullptr);
    const int wood = gProfile.Resources.Wood;
    const std::string woodShown = merchant->ownResourceTexts[0].GetText();
    EXPECT_EQ(woodShown, std::to_string(wood));
    EXPECT_TRUE(merchant->scrollButton.visible);

    // Its Ok hides the scroll and gives 150 wood; the figures wait for the second dialog.
    KRandom::script({100, 4, 0});
    t.win.ClickOn(hint->firstButton);
    ASSERT_NE(t.View().dialog, nullptr);
    EXPECT_NE(t.View().dialog->props.text.find(" 150 "), std::string::npos)
        << t.View().dialog->props.text;
    EXPECT_FALSE(merchant->scrollButton.visible);
    EXPECT_EQ(gProfile.Resources.Wood, wood + 150);
    // The stock has changed but the shown figure still holds the old value until the second dialog
    // closes.
    EXPECT_EQ(merchant->ownResourceTexts[0].GetText(), woodShown);

    t.win.ClickOn(t.View().dialog->firstButton);
    EXPECT_EQ(t.View().dialog, nullptr);
    EXPECT_EQ(merchant->ownResourceTexts[0].GetText(), std::to_string(wood + 150));
    EXPECT_EQ(t.View().merchant, merchant) << "the ship stays open";
    // Closing the dialogs leaves the merchant open, so the clock stays stopped.
    EXPECT_TRUE(t.Logic().IsPaused());
}

TEST(GameViewPanels, OnlyTheLeavingCutsceneTakesTheStoryCharacterFromTheWorld) {
    // stays says whether the story character should still be in the world after the scene ends.
    struct Case {
        const char* scene;
        bool stays;
    };
    for (const Case& c : {Case{"m02_cut", true}, Case{"cutscene_05b", false}}) {
        SCOPED_TRACE(c.scene);
        ViewHarness t;
        // A fresh harness has no story character, so one is created before each scene to give
        // HasVuzede something to find.
        ASSERT_NE(t.World().CreateUnit("vuzede.ent", pos3{300, 300, 0}), nullptr);
        ASSERT_TRUE(HasVuzede(t.World()));
        t.View().StartCutscene(c.scene, 1, 0);
        auto* cutscene = dynamic_cast<OCutscene*>(t.View().cutscene);
        ASSERT_NE(cutscene, nullptr);
        // The next button appears only after some steps; the loop waits for it at most 100 steps.
        for (int i = 0; i < 100 && !cutscene->nextButton; i++)
            t.Step();
        ASSERT_NE(cutscene->nextButton, nullptr);
        t.Steps(30);
        t.win.ClickOn(*cutscene->nextButton);
        // Steps until the view clears its cutscene, bounded at 100 so a scene that never ends
        // fails the check below.
        for (int i = 0; i < 100 && t.View().cutscene; i++)
            t.Step();
        EXPECT_EQ(t.View().cutscene, nullptr);
        EXPECT_FALSE(t.Logic().IsPaused());
        EXPECT_EQ(HasVuzede(t.World()), c.stays);
    }
}
