/*
 * Tests the GUI bar inside a probe view that logs every message reaching it. The fixture generates
 * the sample data, places the probe as an 800x600 view under the harness window, and creates the
 * bar in it, so each test starts with the bar above the window and about to slide down. Tests call
 * h.Step() to advance the slide and then read y and slideLeft. Clicks go through the harness
 * window, and Said() shows which messages left the bar for the view.
 */
#include "OGUIBar.h"

#include "WidgetHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace {

// The bar of the sample data under a probe standing in for the kingdom view, which logs what
// reaches it ("view msg 31 0").
class GUIBarTest : public testing::Test {
protected:
    GUIBarTest() {
        h.folders.Generate({"buildmenu"}, true);
        view.At(&h.win.win, 0, 0, 800, 600);
        bar.Create(&view);
    }

    // Steps until the slide has ended, and how many it took.
    int SlideToRest() {
        int steps = 0;
        // The cap of 100 keeps a slide that never ends from hanging the test; such a slide returns
        // 100 and fails the step count checks.
        while (bar.slideLeft > 0 && steps < 100) {
            h.Step();
            steps++;
        }
        return steps;
    }
    void Click(const OButton& button) { h.win.ClickOn(button); }
    Log Said() const { return ProbeCommands(log); }

    WidgetHarness h;
    Log log;
    // Members are destroyed in reverse order, so the bar goes before the probe it was created in.
    OProbeGismo view{"view", &log};
    OGUIBar bar;
};

} // namespace

TEST_F(GUIBarTest, CreateBuildsTheBarAboveTheWindowAndItSlidesDownIn18Steps) {
    EXPECT_TRUE(bar.barPicture.sprite.IsValid());
    // The picture first, then the buttons in their order: the newest child lies on top.
    std::vector<OGismo*> children;
    // Walking back from lastChild lists the newest child first, so the picture heading the list
    // means it was added after all the buttons.
    for (OGismo* c = bar.lastChild; c; c = c->prevSibling)
        children.push_back(c);
    EXPECT_EQ(children,
              (std::vector<OGismo*>{&bar.barPicture, &bar.mainMenuButton, &bar.autogemButton,
                                    &bar.buildMenuButton, &bar.screenSaverButton, &bar.diaryButton,
                                    &bar.hideButton}));
    for (OButton* b : {&bar.mainMenuButton, &bar.autogemButton, &bar.buildMenuButton,
                       &bar.screenSaverButton, &bar.diaryButton, &bar.hideButton})
        EXPECT_TRUE(b->spriteNormal.IsValid());
    EXPECT_EQ(view.keyFocusChild, &bar);

    // The bar starts at y -178 with 177 pixels to go, so it comes to rest at -178 + 177 = -1.
    EXPECT_EQ(bar.x, 23);
    EXPECT_EQ(bar.y, -178);
    EXPECT_EQ(bar.width, 172);
    EXPECT_EQ(bar.height, 219);
    EXPECT_FALSE(bar.hidden);
    EXPECT_EQ(bar.slideLeft, 177);

    // 17 steps of 10 pixels and one of 7.
    std::vector<float> ys;
    for (int i = 0; i < 19; i++) {
        h.Step();
        ys.push_back(bar.y);
    }
    // After step 1, y is -168. After step 17, y is -178 + 170 = -8. Step 18 covers the last 7
    // pixels.
    EXPECT_EQ(ys.front(), -168);
    EXPECT_EQ(ys[16], -8);
    EXPECT_EQ(ys[17], -1);
    EXPECT_EQ(ys[18], -1) << "at rest";
    EXPECT_EQ(bar.x, 23);
}

TEST_F(GUIBarTest, HideInMidSlideGoesBackTheDistanceTravelled) {
    for (int i = 0; i < 5; i++)
        h.Step();
    // Five steps of 10 pixels: slideLeft is 177 - 50 = 127 and y is -178 + 50 = -128.
    ASSERT_EQ(bar.slideLeft, 127);
    ASSERT_EQ(bar.y, -128);

    Click(bar.hideButton);
    EXPECT_TRUE(bar.hidden);
    // Hiding mid-slide reverses only the 50 pixels travelled, which takes 5 steps back to -178.
    EXPECT_EQ(bar.slideLeft, 50);
    EXPECT_EQ(SlideToRest(), 5);
    EXPECT_EQ(bar.y, -178);

    // Hidden, the hide button is what stays on screen; it brings the bar down again.
    float x, y;
    bar.hideButton.GetRenderPosition(x, y);
    EXPECT_GE(y, 0);
    Click(bar.hideButton);
    EXPECT_FALSE(bar.hidden);
    // Coming down from -178 covers the full 177 pixels again: 17 steps of 10 and one of 7.
    EXPECT_EQ(SlideToRest(), 18);
    EXPECT_EQ(bar.y, -1);
    EXPECT_EQ(Said(), Log{}) << "the hide button's messages stay with the bar";
}

TEST_F(GUIBarTest, ShowingABarThatShowsOrIsComingDownChangesNothing) {
    h.Step();
    bar.CallGismo(MSG_GUIBAR_SHOW, 1);
    EXPECT_FALSE(bar.hidden);
    // One step has left 167 pixels; a show request during the descent does not restart it at 177.
    EXPECT_EQ(bar.slideLeft, 167);
    SlideToRest();
    bar.CallGismo(MSG_GUIBAR_SHOW, 1);
    EXPECT_EQ(bar.slideLeft, 0);
    EXPECT_EQ(bar.y, -1);

    // Hidden the same way, the second request changes nothing either.
    bar.CallGismo(MSG_GUIBAR_SHOW, 0);
    h.Step();
    bar.CallGismo(MSG_GUIBAR_SHOW, 0);
    EXPECT_TRUE(bar.hidden);
    // The first hide set 177 and one step took it to 167; the second hide does not reset it.
    EXPECT_EQ(bar.slideLeft, 167);
}

TEST_F(GUIBarTest, EachButtonSendsItsCommandToTheView) {
    SlideToRest();
    struct Case {
        OButton* button;
        Log said;
    };
    // The build button is last because its click starts the bar sliding up, and the checks after
    // the loop read that state with no step taken.
    const Case cases[] = {
        {&bar.mainMenuButton, {"view msg 32 0"}},  {&bar.autogemButton, {"view msg 35 0"}},
        {&bar.diaryButton, {"view msg 34 0"}},     {&bar.screenSaverButton, {"view msg 36 0"}},
        {&bar.buildMenuButton, {"view msg 31 0"}},
    };
    for (const Case& c : cases) {
        log.clear();
        Click(*c.button);
        EXPECT_EQ(Said(), c.said);
        EXPECT_EQ(view.lastSender, &bar) << "sent from the bar";
    }
    // The build button hid the bar before the view heard of the build menu.
    EXPECT_TRUE(bar.hidden);
    EXPECT_EQ(bar.slideLeft, 177);
    // All five clicks reached the harness, including the one that started the hide.
    EXPECT_EQ(h.Clicks(), 5u);

    // A click from any other gismo goes on up.
    log.clear();
    // A click whose sender is not one of the bar's buttons is passed on to the view, not consumed.
    bar.barPicture.CallGismo(MSG_BUTTON_CLICKED, 0);
    EXPECT_EQ(Said(), Log{"view msg 29 0"});
}

TEST_F(GUIBarTest, TheBuildButtonHidesTheBarBeforeTheBuildMenuOpens) {
    SlideToRest();
    bool hiddenWhenAsked = false;
    // The hook runs when the message arrives, so it captures the bar's state at that moment rather
    // than after the click returns.
    view.onMessage = [&](OGismo*, int message, int) {
        if (message == MSG_OPEN_BUILD_MENU)
            hiddenWhenAsked = bar.hidden && bar.slideLeft == 177;
        return true;
    };
    Click(bar.buildMenuButton);
    EXPECT_TRUE(hiddenWhenAsked);
}

TEST_F(GUIBarTest, WhileClicksAreNotAcceptedEveryClickIsSwallowed) {
    SlideToRest();
    // With clicks off even the hide button does nothing, as the unchanged hidden and slideLeft
    // show.
    bar.guiBarClicksEnabled = false;
    for (OButton* button : {&bar.mainMenuButton, &bar.autogemButton, &bar.diaryButton,
                            &bar.screenSaverButton, &bar.buildMenuButton, &bar.hideButton})
        Click(*button);
    EXPECT_EQ(Said(), Log{});
    EXPECT_FALSE(bar.hidden);
    EXPECT_EQ(bar.slideLeft, 0);

    bar.guiBarClicksEnabled = true;
    Click(bar.hideButton);
    EXPECT_TRUE(bar.hidden);
}

TEST_F(GUIBarTest, BlinkAndEnableMessagesReachTheirButtonsInAnyState) {
    struct Case {
        int message;
        OButton* button;
        bool OButton::*flag;
    };
    const Case cases[] = {
        {MSG_GUIBAR_BLINK_DIARY, &bar.diaryButton, &OButton::blinking},
        {MSG_GUIBAR_BLINK_BUILD, &bar.buildMenuButton, &OButton::blinking},
        {MSG_GUIBAR_BLINK_SCREENSAVER, &bar.screenSaverButton, &OButton::blinking},
        {MSG_GUIBAR_BLINK_GEM, &bar.autogemButton, &OButton::blinking},
        {MSG_GUIBAR_ENABLE_DIARY, &bar.diaryButton, &OButton::enabled},
        {MSG_GUIBAR_ENABLE_BUILD, &bar.buildMenuButton, &OButton::enabled},
        {MSG_GUIBAR_ENABLE_MAINMENU, &bar.mainMenuButton, &OButton::enabled},
        {MSG_GUIBAR_ENABLE_GEM, &bar.autogemButton, &OButton::enabled},
        {MSG_GUIBAR_ENABLE_SCREENSAVER, &bar.screenSaverButton, &OButton::enabled},
    };
    OButton* const all[] = {&bar.hideButton,  &bar.mainMenuButton,  &bar.autogemButton,
                            &bar.diaryButton, &bar.buildMenuButton, &bar.screenSaverButton};
    // Shown, hidden and invisible alike; only the addressed button changes.
    const char* const states[] = {"shown", "hidden", "invisible"};
    for (const char* state : states) {
        if (std::string(state) == "hidden")
            bar.CallGismo(MSG_GUIBAR_SHOW, 0);
        if (std::string(state) == "invisible")
            bar.SetVisible(false);
        for (const Case& c : cases) {
            // 7 checks that any nonzero value switches the flag on; 1 comes last so the flag ends
            // on.
            for (int value : {0, 7, 1}) {
                bar.CallGismo(c.message, value);
                for (OButton* b : all) {
                    const bool expected =
                        b == c.button ? value != 0 : (c.flag == &OButton::enabled);
                    EXPECT_EQ(b->*c.flag, expected) << state << " " << c.message << " " << value;
                }
            }
            // This restores the addressed button's default so that the next case's check of the
            // other buttons holds.
            bar.CallGismo(c.message, c.flag == &OButton::enabled ? 1 : 0);
        }
    }
    EXPECT_EQ(Said(), Log{}) << "all handled by the bar";

    // Disabled, a button takes no clicks; blinking, it still does.
    bar.SetVisible(true);
    bar.CallGismo(MSG_GUIBAR_SHOW, 1);
    SlideToRest();
    bar.CallGismo(MSG_GUIBAR_ENABLE_DIARY, 0);
    bar.CallGismo(MSG_GUIBAR_BLINK_GEM, 1);
    Click(bar.diaryButton);
    Click(bar.autogemButton);
    // Only the autogem click gets through: the disabled diary button swallows its click, while
    // blinking does not stop the autogem one.
    EXPECT_EQ(Said(), Log{"view msg 35 0"});
}

TEST_F(GUIBarTest, AnInvisibleBarPausesItsSlideAndTheOtherIdsGoOnUp) {
    h.Step();
    bar.SetVisible(false);
    for (int i = 0; i < 30; i++)
        h.Step();
    // One step moved the bar to -168; while it is invisible, 30 steps move it no further.
    EXPECT_EQ(bar.y, -168);
    EXPECT_EQ(bar.slideLeft, 167);
    bar.SetVisible(true);
    // The remaining 167 pixels take 16 steps of 10 and one of 7.
    EXPECT_EQ(SlideToRest(), 17);
    EXPECT_EQ(bar.y, -1);

    // Ids the bar does not handle.
    for (int message :
         {MSG_SLIDER_MOVED, MSG_OPEN_BUILD_MENU, MSG_ASK_MAIN_MENU, MSG_OPEN_DIARY, MSG_OPEN_CHEST,
          MSG_OPEN_SCREENSAVER, MSG_BLINK_MEAL_COUNTER, MSG_BLINK_RESOURCE_MEAL, MSG_BUTTON_DOWN})
        EXPECT_FALSE(bar.OnGismoCalling(&bar, message, 1)) << message;
}
