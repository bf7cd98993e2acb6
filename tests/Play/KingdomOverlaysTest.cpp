// The button bar, the resource bar, the build menu and the screen saver under the real kingdom
// view of sample mission 01, with its clock and a mission script: the build road from the bar's
// button to a paid construction, the bars shown and hidden step by step, the view's messages
// forwarded to them, and the kingdom running under the screen saver.

#include "OBuildMenu.h"
#include "ODialog.h"
#include "OScreenSaver.h"
#include "RecordingScript.h"
#include "ViewHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

OBuildMenu* Menu(ViewHarness& t) {
    return dynamic_cast<OBuildMenu*>(t.View().buildMenu);
}

struct sStock {
    int stone, wood, gold;
    bool operator==(const sStock&) const = default;
};

sStock Stock() {
    return {gProfile.Resources.Stone, gProfile.Resources.Wood, gProfile.Resources.Gold};
}

} // namespace

TEST(KingdomOverlays, TheBuildButtonLeadsThroughTheMenuToAPaidConstruction) {
    ViewHarness t(1, RecordingScript({{"OnBuildMenuOpened", ""}, {"OnBuildMenuClosed", ""}}));
    t.SlideToRest();
    ASSERT_EQ(t.Bar().y, -1);
    gProfile.Buildings.House01Enabled = true;
    // The first mission's house is free: here it has a price.
    gProfile.BuildCosts[BUILD_COST_HOUSE].Stone = 20;
    gProfile.BuildCosts[BUILD_COST_HOUSE].Wood = 40;
    const sBuildCost cost = gProfile.BuildCosts[BUILD_COST_HOUSE];
    OBuilding* house = t.Building("House01");
    ASSERT_NE(house, nullptr);
    ASSERT_TRUE(house->IsFrozen());

    // The bar's button: the bar slides out, the clock stops and the menu opens.
    t.win.ClickOn(t.Bar().buildMenuButton);
    ASSERT_NE(Menu(t), nullptr);
    EXPECT_TRUE(t.Bar().hidden);
    EXPECT_TRUE(t.Logic().IsPaused());
    EXPECT_EQ(t.Take(), Log{"OnBuildMenuOpened"});
    const uint64_t tick = t.Logic().tick;
    t.Steps(5);
    EXPECT_EQ(t.Logic().tick, tick);
    EXPECT_EQ(t.Bar().slideLeft, 127);

    // One stone short: the locked sound, and nothing else happens.
    gProfile.Resources.Stone = cost.Stone - 1;
    const sStock shortStock = Stock();
    t.win.ClickOn(Menu(t)->buttons[BUILD_ENTRY_HOUSE01]);
    EXPECT_EQ(t.LockedPlays(), 1u);
    ASSERT_NE(Menu(t), nullptr);
    EXPECT_TRUE(house->IsFrozen());
    EXPECT_EQ(Stock(), shortStock);
    EXPECT_EQ(t.Take(), Log{});

    // Exactly covered: paid, unfrozen, builders called, and the bar comes back.
    gProfile.Resources.Stone = cost.Stone;
    const sStock before = Stock();
    t.win.ClickOn(Menu(t)->buttons[BUILD_ENTRY_HOUSE01]);
    EXPECT_EQ(t.View().buildMenu, nullptr);
    EXPECT_EQ(t.Take(), Log{"OnBuildMenuClosed"});
    EXPECT_FALSE(house->IsFrozen());
    EXPECT_TRUE(gProfile.Buildings.House01Built);
    EXPECT_EQ(gProfile.Buildings.NumHouses, 1);
    EXPECT_EQ(Stock(), (sStock{before.stone - cost.Stone, before.wood - cost.Wood,
                               before.gold - cost.Gold}));
    EXPECT_FALSE(t.Logic().IsPaused());
    EXPECT_FALSE(t.Bar().hidden);
    EXPECT_EQ(t.Bar().slideLeft, 50) << "back the distance it had gone";
    t.Steps(50);
    EXPECT_EQ(t.Bar().y, -1);
    EXPECT_EQ(t.Logic().tick, tick + 50) << "the clock runs again";
    EXPECT_EQ(t.LockedPlays(), 1u);
}

TEST(KingdomOverlays, LeavingTheMenuBringsTheBarBackAndStartsTheClock) {
    ViewHarness t;
    t.SlideToRest();
    const sStock before = Stock();
    t.win.ClickOn(t.Bar().buildMenuButton);
    ASSERT_NE(Menu(t), nullptr);
    t.Steps(18);
    EXPECT_EQ(t.Bar().y, -178);
    t.win.ClickOn(Menu(t)->exitButton);
    EXPECT_EQ(t.View().buildMenu, nullptr);
    EXPECT_FALSE(t.Logic().IsPaused());
    EXPECT_FALSE(t.Bar().hidden);
    t.SlideToRest();
    EXPECT_EQ(t.Bar().y, -1);
    EXPECT_EQ(Stock(), before);

    // A disabled build button opens nothing.
    t.View().CallGismo(MSG_ENABLE_BUILD, 0);
    t.win.ClickOn(t.Bar().buildMenuButton);
    EXPECT_EQ(t.View().buildMenu, nullptr);
    EXPECT_FALSE(t.Bar().hidden);
    EXPECT_FALSE(t.Logic().IsPaused());
}

TEST(KingdomOverlays, AScriptThatBuildsWhenTheMenuClosesKeepsThePlayersOrder) {
    // Each closing of the menu, the script orders the next building of its list for free.
    const std::string script = RecordingScript(
        {{"OnBuildMenuClosed",
          "local name = table.remove(Orders, 1) if name then _Build(name, 50) end"}},
        "Orders = {'House01', 'Farm01'}");
    ViewHarness t(1, script);
    t.SlideToRest();
    gProfile.Buildings.SawMillEnabled = true;
    const sBuildCost mill = gProfile.BuildCosts[BUILD_COST_SAWMILL];
    ASSERT_GT(mill.Wood, 0);
    gProfile.Resources.Stone = 100;
    gProfile.Resources.Wood = 100;
    gProfile.Resources.Gold = 100;

    t.win.ClickOn(t.Bar().buildMenuButton);
    ASSERT_NE(Menu(t), nullptr);
    t.win.ClickOn(Menu(t)->buttons[BUILD_ENTRY_SAWMILL]);
    EXPECT_EQ(t.Take(), Log{"OnBuildMenuClosed"});
    EXPECT_EQ(t.View().buildMenu, nullptr);
    // Both are ordered: the house by the script for nothing, the saw mill by the player, paid.
    EXPECT_TRUE(gProfile.Buildings.House01Built);
    EXPECT_TRUE(gProfile.Buildings.SawMillBuilt);
    EXPECT_EQ(t.Building("House01")->percent, 50);
    EXPECT_FALSE(t.Building("SawMill")->IsFrozen());
    EXPECT_EQ(Stock(), (sStock{100 - mill.Stone, 100 - mill.Wood, 100 - mill.Gold}));
    EXPECT_FALSE(t.View().scriptBuild);
    EXPECT_FALSE(t.Logic().IsPaused());
    EXPECT_FALSE(t.Bar().hidden);

    // Leaving while the script orders: the menu is gone, the farm ordered, the kingdom runs.
    t.SlideToRest();
    t.win.ClickOn(t.Bar().buildMenuButton);
    ASSERT_NE(Menu(t), nullptr);
    t.win.ClickOn(Menu(t)->exitButton);
    EXPECT_EQ(t.Take(), Log{"OnBuildMenuClosed"});
    EXPECT_EQ(t.View().buildMenu, nullptr);
    EXPECT_TRUE(gProfile.Buildings.Farm01Built);
    EXPECT_EQ(Stock(), (sStock{100 - mill.Stone, 100 - mill.Wood, 100 - mill.Gold}));
    EXPECT_FALSE(t.Logic().IsPaused());
    t.SlideToRest();
    EXPECT_EQ(t.Bar().y, -1);
}

TEST(KingdomOverlays, TheViewShowsAndHidesBothBarsStepByStepWithItsFlag) {
    ViewHarness t;
    t.Steps(5);
    ASSERT_EQ(t.Bar().slideLeft, 127);
    ASSERT_TRUE(t.Bar().visible);
    ASSERT_TRUE(t.Resources().visible);

    // The script hides the interface: both bars go at the next step, and the slide waits.
    ASSERT_TRUE(t.Lua("_ShowGUI(false)"));
    gProfile.Resources.Gold = 12000;
    t.Step();
    EXPECT_FALSE(t.Bar().visible);
    EXPECT_FALSE(t.Resources().visible);
    t.Steps(5);
    EXPECT_EQ(t.Bar().slideLeft, 127);
    EXPECT_EQ(gProfile.Resources.Gold, 12000) << "a hidden counter limits nothing";

    // Shown again: in the same step the bar slides on and the counter is limited.
    ASSERT_TRUE(t.Lua("_ShowGUI(true)"));
    t.Step();
    EXPECT_TRUE(t.Bar().visible);
    EXPECT_TRUE(t.Resources().visible);
    EXPECT_EQ(t.Bar().slideLeft, 117);
    EXPECT_EQ(gProfile.Resources.Gold, 9999);
    EXPECT_EQ(t.Resources().goldText.GetText(), "9999");
}

TEST(KingdomOverlays, TheViewSlidesTheBarForItsMainMenuQuestion) {
    ViewHarness t(1, "QZ = QZ or {}\n"); // no welcome dialog in the way
    t.SlideToRest();
    t.View().CallGismo(MSG_GUIBAR_SHOW, 0);
    EXPECT_TRUE(t.Bar().hidden);
    t.SlideToRest();
    EXPECT_EQ(t.Bar().y, -178);
    t.View().CallGismo(MSG_GUIBAR_SHOW, 1);
    t.SlideToRest();
    EXPECT_EQ(t.Bar().y, -1);

    // The main-menu button asks first: the bar goes and the clock stops; No undoes both.
    t.win.ClickOn(t.Bar().mainMenuButton);
    ASSERT_NE(t.View().dialog, nullptr);
    EXPECT_TRUE(t.Bar().hidden);
    EXPECT_TRUE(t.Logic().IsPaused());
    t.Steps(30); // the dialog fades in
    t.win.ClickOn(t.View().dialog->secondButton);
    t.Steps(30); // the answer comes after the fade-out
    EXPECT_EQ(t.View().dialog, nullptr);
    EXPECT_FALSE(t.Bar().hidden);
    EXPECT_FALSE(t.Logic().IsPaused());
}

TEST(KingdomOverlays, TheViewForwardsBlinkingAndEnablingToTheBars) {
    ViewHarness t;
    OGUIBar& bar = t.Bar();
    // What the messages 47 to 56 may change, read together.
    auto state = [&] {
        std::vector<bool> s{t.Resources().mealText.blinking};
        for (const OButton* b : {&bar.diaryButton, &bar.buildMenuButton, &bar.screenSaverButton,
                                 &bar.autogemButton, &bar.mainMenuButton, &bar.hideButton})
            s.insert(s.end(), {b->blinking, b->enabled});
        return s;
    };
    struct Case {
        int message;
        int value;
        std::function<bool()> target; // the one thing that changes
        bool OGameViewBase::*flag;
    };
    OGameView& view = t.View();
    const Case cases[] = {
        {MSG_BLINK_RESOURCE_MEAL, 1, [&] { return t.Resources().mealText.blinking; },
         &OGameViewBase::blinkMeal},
        {MSG_BLINK_DIARY, 1, [&] { return bar.diaryButton.blinking; }, &OGameViewBase::blinkDiary},
        {MSG_BLINK_BUILD, 1, [&] { return bar.buildMenuButton.blinking; },
         &OGameViewBase::blinkBuild},
        {MSG_BLINK_SCREENSAVER, 1, [&] { return bar.screenSaverButton.blinking; },
         &OGameViewBase::blinkScreenSaver},
        {MSG_BLINK_GEM, 1, [&] { return bar.autogemButton.blinking; }, &OGameViewBase::blinkGem},
        {MSG_ENABLE_DIARY, 0, [&] { return bar.diaryButton.enabled; }, &OGameViewBase::enableDiary},
        {MSG_ENABLE_BUILD, 0, [&] { return bar.buildMenuButton.enabled; },
         &OGameViewBase::enableBuild},
        {MSG_ENABLE_MAINMENU, 0, [&] { return bar.mainMenuButton.enabled; },
         &OGameViewBase::enableMainMenu},
        {MSG_ENABLE_GEM, 0, [&] { return bar.autogemButton.enabled; }, &OGameViewBase::enableGem},
        {MSG_ENABLE_SCREENSAVER, 0, [&] { return bar.screenSaverButton.enabled; },
         &OGameViewBase::enableScreenSaver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::vector<bool> before = state();
        view.CallGismo(c.message, c.value);
        EXPECT_EQ(c.target(), c.value != 0);
        EXPECT_EQ(view.*c.flag, c.value != 0);
        std::vector<bool> after = state();
        size_t changed = 0;
        for (size_t i = 0; i < after.size(); i++)
            changed += after[i] != before[i];
        EXPECT_EQ(changed, 1u) << "only the addressed piece changes";
        view.CallGismo(c.message, 1 - c.value);
        EXPECT_EQ(state(), before);
        EXPECT_EQ(view.*c.flag, c.value == 0);
    }
}

TEST(KingdomOverlays, TheKingdomRunsUnderTheScreenSaverAndTheBarsComeBack) {
    ViewHarness t(
        1, RecordingScript({{"OnScreenSaverActivated", ""}, {"OnScreenSaverDeactivated", ""}}));
    t.SlideToRest();
    t.win.ClickOn(t.Bar().screenSaverButton);
    ASSERT_NE(dynamic_cast<OScreenSaver*>(t.View().screenSaver), nullptr);
    EXPECT_TRUE(gProfile.ScreenSaverActive);
    EXPECT_FALSE(t.View().guiShown);
    EXPECT_EQ(t.Take(), Log{"OnScreenSaverActivated"});

    // No pause: the clock ticks on while nothing of the interface shows.
    const uint64_t tick = t.Logic().tick;
    t.Steps(60);
    EXPECT_EQ(t.Logic().tick, tick + 60);
    EXPECT_FALSE(t.Logic().IsPaused());
    EXPECT_FALSE(t.Bar().visible);
    EXPECT_FALSE(t.Resources().visible);

    // Alt keeps it; a letter ends it and the bars return at the next step.
    t.win.Key(EVENT_KEYDOWN, K_VK_OPTION);
    EXPECT_NE(t.View().screenSaver, nullptr);
    t.win.Key(EVENT_KEYDOWN, K_VK_A);
    EXPECT_EQ(t.View().screenSaver, nullptr);
    EXPECT_FALSE(gProfile.ScreenSaverActive);
    EXPECT_TRUE(t.View().guiShown);
    EXPECT_EQ(t.Take(), Log{"OnScreenSaverDeactivated"});
    t.Step();
    EXPECT_TRUE(t.Bar().visible);
    EXPECT_TRUE(t.Resources().visible);
    EXPECT_EQ(t.Logic().tick, tick + 61);
}
