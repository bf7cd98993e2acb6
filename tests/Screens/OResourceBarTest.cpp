/*
 * Checks the resource bar. For each mini-game type it builds its own set of pictures and counter
 * texts. On each update step while visible, it cuts the profile's resource counters to their
 * limits and rewrites a counter text only when that value changed. The fixture generates the
 * build-menu sheets and fonts and places a probe view over the main window as the bar's parent. A
 * ScopedProfile puts back the counters changed here. Make creates the fixture's own bar; some
 * tests build more bars on the same view, and h.Step drives the updates of all of them.
 */
#include "OResourceBar.h"

#include "ScopedProfile.h"
#include "WidgetHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// A bar of the sample data under a view probe, with the fonts; the profile is put back
// afterwards.
class ResourceBarTest : public testing::Test {
protected:
    ResourceBarTest() {
        h.folders.Generate({"buildmenu", "fonts"}, true);
        view.At(&h.win.win, 0, 0, 800, 600);
    }

    OResourceBar& Make(eMiniGameType type) {
        bar.Create(&view, type);
        return bar;
    }
    // The x a text is centred on.
    static float Centre(const OGismo& g) { return g.x + float(g.width / 2); }
    static bool Attached(const OGismo& g) { return g.parent != nullptr; }

    // Declared first, so it is built before the harness and the bar and destroyed after them, and
    // the profile is put back only once the bar is gone.
    ScopedProfile profile;
    WidgetHarness h;
    std::vector<std::string> log;
    OProbeGismo view{"view", &log};
    OResourceBar bar;
};

} // namespace

TEST_F(ResourceBarTest, EachTypeMakesItsPicturesAndCounters) {
    struct Text {
        // Pointers to members let one table name any of the bar's texts and pictures, which the
        // loops below reach through bar.*p.
        OTrueTypeTextGismo OResourceBar::*text;
        float x;
        bool shown;
    };
    struct Case {
        eMiniGameType type;
        std::vector<OPicture OResourceBar::*> pictures;
        std::vector<Text> texts;
    };
    using R = OResourceBar;
    // Each case lists exactly the pictures and texts attached for one type; every member not
    // listed must stay detached. Types 8 and -1 lie outside the named ones and attach nothing at
    // all.
    const Case cases[] = {
        {MINIGAME_NONE,
         {&R::baseWing, &R::woodPicture, &R::stonePicture, &R::goldPicture, &R::mealPicture,
          &R::mealAndFlourPicture},
         {{&R::woodText, 327, true},
          {&R::stoneText, 399, true},
          {&R::goldText, 473, true},
          {&R::mealText, 681, true},
          {&R::flourText, 732, false}}},
        {MINIGAME_SAWMILL, {&R::woodPicture}, {{&R::woodText, 400, true}}},
        {MINIGAME_GOLDMINE, {&R::goldPicture}, {{&R::goldText, 400, true}}},
        {MINIGAME_FARM, {&R::mealPicture}, {{&R::mealText, 400, true}}},
        {MINIGAME_WATERMILL, {&R::waterPicture}, {{&R::waterText, 400, true}}},
        {MINIGAME_TAVERN,
         {&R::tavernPicture},
         {{&R::mealText, 361, true}, {&R::flourText, 438, true}}},
        {MINIGAME_STONEMINE, {&R::stonePicture}, {{&R::stoneText, 400, true}}},
        {MINIGAME_WINDMILL, {&R::flourPicture}, {{&R::flourText, 400, true}}},
        {eMiniGameType(8), {}, {}},
        {eMiniGameType(-1), {}, {}},
    };
    const std::vector<OPicture R::*> allPictures = {
        &R::baseWing,     &R::woodPicture,         &R::stonePicture,
        &R::goldPicture,  &R::mealPicture,         &R::flourPicture,
        &R::waterPicture, &R::mealAndFlourPicture, &R::tavernPicture};
    const std::vector<OTrueTypeTextGismo R::*> allTexts = {
        &R::woodText, &R::stoneText, &R::goldText, &R::mealText, &R::flourText, &R::waterText};

    for (const Case& c : cases) {
        // A local bar per case, so each case starts with no children left from the one before;
        // inside the loop it hides the fixture's bar.
        OResourceBar bar;
        bar.Create(&view, c.type);
        EXPECT_EQ(bar.type, c.type);
        // The bar itself keeps a zero position and size; only its children are placed.
        EXPECT_EQ(bar.x, 0);
        EXPECT_EQ(bar.y, 0);
        EXPECT_EQ(bar.width, 0);
        EXPECT_EQ(bar.height, 0);
        // Create gives the new bar key focus within the view, so each case takes it over from the
        // last.
        EXPECT_EQ(view.keyFocusChild, &bar);
        for (OPicture R::*p : allPictures) {
            const bool made =
                std::find(c.pictures.begin(), c.pictures.end(), p) != c.pictures.end();
            EXPECT_EQ((bar.*p).parent == &bar, made) << c.type;
            if (made) {
                EXPECT_TRUE((bar.*p).sprite.IsValid()) << c.type;
            }
        }
        for (OTrueTypeTextGismo R::*t : allTexts) {
            const Text* want = nullptr;
            // Keeps the entry listed for this text, or null when the case does not list it.
            for (const Text& text : c.texts)
                want = text.text == t ? &text : want;
            OTrueTypeTextGismo& text = bar.*t;
            // An assertion, because the position checks below dereference want.
            ASSERT_EQ(text.parent == &bar, want != nullptr) << c.type;
            if (!want)
                continue;
            EXPECT_EQ(text.x + float(text.width / 2), want->x) << c.type;
            // Every counter text sits at y 47, whatever the layout.
            EXPECT_EQ(text.y, 47) << c.type;
            EXPECT_EQ(text.visible, want->shown) << c.type;
            EXPECT_EQ(text.GetText(), "0");
        }
        // The mini-games' own pictures stand centred on x 400 at the top.
        for (OPicture R::*p : {&R::woodPicture, &R::goldPicture, &R::stonePicture}) {
            // Only mini-game layouts are checked here; the kingdom places these pictures
            // elsewhere.
            if (c.type != MINIGAME_NONE && (bar.*p).parent == &bar) {
                EXPECT_EQ((bar.*p).x + float((bar.*p).width / 2), 400) << c.type;
                EXPECT_EQ((bar.*p).y, 0) << c.type;
            }
        }
        // The kingdom's meal-and-flour picture waits for the wind mill.
        if (c.type == MINIGAME_NONE) {
            EXPECT_FALSE(bar.mealAndFlourPicture.visible);
        }
    }
}

TEST_F(ResourceBarTest, CountersAboveTheirLimitsAreCutInTheProfile) {
    Make(MINIGAME_SAWMILL);
    OProfile::sResources& r = gProfile.Resources;
    // Fields in declaration order Gold, Stone, Wood, Meal, Flour, Water, as the checks below show.
    // Every counter above 9999, even 10000, is cut to 9999, and the water is cut from 150 to 100.
    r = {12000, 10000, 123456, 9999, 20000, 150};
    // The cutting happens on the step, not when the counters are assigned.
    h.Step();
    EXPECT_EQ(r.Gold, 9999);
    EXPECT_EQ(r.Stone, 9999);
    EXPECT_EQ(r.Wood, 9999);
    EXPECT_EQ(r.Meal, 9999);
    EXPECT_EQ(r.Flour, 9999);
    EXPECT_EQ(r.Water, 100) << "limited in a layout that does not show it";
    EXPECT_EQ(bar.woodText.GetText(), "9999");

    // Within the limits nothing is cut.
    r = {9998, 0, 1, 2, 3, 100};
    h.Step();
    EXPECT_EQ(r.Gold, 9998);
    EXPECT_EQ(r.Water, 100);
    EXPECT_EQ(bar.woodText.GetText(), "1");
}

TEST_F(ResourceBarTest, AHiddenBarLimitsNothing) {
    Make(MINIGAME_NONE);
    // Hidden before any step, so no update has run yet.
    bar.SetVisible(false);
    gProfile.Resources.Gold = 12000;
    gProfile.Resources.Water = 150;
    h.Step();
    EXPECT_EQ(gProfile.Resources.Gold, 12000);
    EXPECT_EQ(gProfile.Resources.Water, 150);
    // The text still reads 0, so a hidden bar neither cuts the counters nor shows them.
    EXPECT_EQ(bar.goldText.GetText(), "0");

    bar.SetVisible(true);
    // Once the bar is visible again, the next step cuts the gold and writes its text.
    h.Step();
    EXPECT_EQ(gProfile.Resources.Gold, 9999);
    EXPECT_EQ(bar.goldText.GetText(), "9999");
}

TEST_F(ResourceBarTest, ATextIsRewrittenOnlyWhenItsValueChanges) {
    Make(MINIGAME_NONE);
    // Marks the texts: a rewrite would replace the mark.
    for (OTrueTypeTextGismo* t : {&bar.woodText, &bar.stoneText, &bar.goldText, &bar.mealText})
        t->SetText("mark");
    // The counters are still 0, the value the bar already shows, so the step leaves every mark in
    // place.
    h.Step();
    EXPECT_EQ(bar.woodText.GetText(), "mark") << "an initial 0 is never rewritten";
    EXPECT_EQ(bar.goldText.GetText(), "mark");

    gProfile.Resources.Wood = 25;
    gProfile.Resources.Meal = 7;
    h.Step();
    EXPECT_EQ(bar.woodText.GetText(), "25");
    EXPECT_EQ(bar.mealText.GetText(), "7");
    EXPECT_EQ(bar.stoneText.GetText(), "mark");
    // shownWood records the value last written, which is what the next step compares against.
    EXPECT_EQ(bar.shownWood, 25);

    // Marked again, so any rewrite at an unchanged value would show.
    bar.woodText.SetText("mark");
    h.Step();
    EXPECT_EQ(bar.woodText.GetText(), "mark") << "the same value is not written again";

    // A wider number keeps its centre.
    gProfile.Resources.Wood = 1234;
    h.Step();
    EXPECT_EQ(bar.woodText.GetText(), "1234");
    // Four digits keep the centre of 327 that the single 0 had.
    EXPECT_EQ(Centre(bar.woodText), 327);
}

TEST_F(ResourceBarTest, OnceTheWindMillIsBuiltTheKingdomShowsMealAndFlour) {
    Make(MINIGAME_NONE);
    // Flour is counted even though the kingdom layout keeps its text hidden until the wind mill is
    // built.
    gProfile.Resources.Flour = 42;
    h.Step();
    EXPECT_EQ(Centre(bar.mealText), 681);
    EXPECT_FALSE(bar.flourText.visible);
    EXPECT_EQ(bar.flourText.GetText(), "42") << "counted while hidden";

    gProfile.Buildings.WindMillBuilt = true;
    h.Step();
    EXPECT_FALSE(bar.mealPicture.visible);
    EXPECT_TRUE(bar.mealAndFlourPicture.visible);
    // With both counters shown, meal moves its centre from 681 to 655, and flour takes 732.
    EXPECT_EQ(Centre(bar.mealText), 655);
    EXPECT_EQ(bar.mealText.y, 47);
    EXPECT_TRUE(bar.flourText.visible);
    EXPECT_EQ(Centre(bar.flourText), 732);

    // Nothing reverses it, and it stays in place as the meal grows wider.
    gProfile.Buildings.WindMillBuilt = false;
    // A wider meal value would move the text if the layout were recalculated from the value; the
    // centre staying at 655 shows it is not.
    gProfile.Resources.Meal = 8888;
    h.Step();
    EXPECT_TRUE(bar.flourText.visible);
    EXPECT_EQ(Centre(bar.mealText), 655);

    // Only the kingdom's layout switches.
    OResourceBar tavern;
    // A second bar on the same view, in the tavern layout.
    tavern.Create(&view, MINIGAME_TAVERN);
    gProfile.Buildings.WindMillBuilt = true;
    // The wind mill being built leaves the tavern's meal centred on 361.
    h.Step();
    EXPECT_EQ(Centre(tavern.mealText), 361);
}

TEST_F(ResourceBarTest, TheMealCounterBlinksInEveryLayoutThatHasOne) {
    for (eMiniGameType type : {MINIGAME_NONE, MINIGAME_FARM, MINIGAME_TAVERN}) {
        OResourceBar typed;
        typed.Create(&view, type);
        // An argument of 1 starts the meal counter blinking.
        typed.CallGismo(MSG_BLINK_MEAL_COUNTER, 1);
        EXPECT_TRUE(typed.mealText.blinking) << type;
        // Drawn and left out by turns.
        h.SetClock(10000);
        h.Step();
        h.AdvanceClock(250);
        h.Step();
        EXPECT_FALSE(typed.mealText.blinkOn) << type;
        // An argument of 0 stops the blinking, and the counter is drawn again.
        typed.CallGismo(MSG_BLINK_MEAL_COUNTER, 0);
        h.Step();
        EXPECT_FALSE(typed.mealText.blinking) << type;
        EXPECT_TRUE(typed.mealText.blinkOn) << type;
    }
    // A layout without a meal counter takes the message all the same.
    Make(MINIGAME_SAWMILL);
    bar.CallGismo(MSG_BLINK_MEAL_COUNTER, 1);
    // The message reached no probe, so the sawmill bar took it even without a meal counter.
    EXPECT_EQ(ProbeMessages(log), std::vector<std::string>{}) << "handled by the bars";
    // The diary blink, another bar message, is left unhandled by the resource bar.
    EXPECT_FALSE(bar.OnGismoCalling(&bar, MSG_GUIBAR_BLINK_DIARY, 1));
}
