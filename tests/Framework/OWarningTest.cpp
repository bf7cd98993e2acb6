/*
 * Tests OWarning inside a WidgetHarness. The fixture writes a panel entry of 416 x 125 at in-game
 * offset 3, 4, a message table holding only "hint_build", and a probe view that logs the events it
 * receives. Show creates and places the warning as the game view does. The tests cover looking up
 * the text (falling back to the key itself), centring it, hiding during the screen saver, and
 * panel clicks that stop at the panel.
 */
#include "OWarning.h"

#include "OProfile.h"
#include "WidgetHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class WarningTest : public testing::Test {
protected:
    WarningTest() {
        h.folders.Generate({"fonts"});
        h.folders.WriteData("models/gui/dialog/_glyphs.ini",
                            "[warning_basepanel]\nSpriteFontFile=NULL\nWidth=416\nHeight=125\n"
                            "IngameX=3\nIngameY=4\n");
        // Only one key has a message, so the other key in the first test falls back to its own
        // text.
        gProfile.Messages = {{"hint_build", "Build a house"}};
        view.At(&h.win.win, 0, 0, 800, 600);
    }
    // Both values belong to the shared profile, so they are reset for the next test.
    ~WarningTest() override {
        gProfile.Messages.clear();
        gProfile.ScreenSaverActive = false;
    }

    // Created and placed as the game view does.
    void Show(const char* key) {
        warning.Create(&view, key);
        warning.SetPosition(190, 68, 416, 125);
    }

    WidgetHarness h;
    std::vector<std::string> log;
    // Every event that reaches the view lands in log, which the click test searches for a "down".
    OProbeGismo view{"view", &log};
    OWarning warning;
};

} // namespace

TEST_F(WarningTest, TheTextOfTheKeyOrTheKeyItselfIsCentredInThePanel) {
    for (const char* key : {"hint_build", "hint_missing"}) {
        OWarning w;
        w.Create(&view, key);
        ASSERT_EQ(w.text.lines.size(), 1u) << key;
        const OTrueTypeTextGismo* line = w.text.lines[0];
        EXPECT_EQ(line->GetText(), key == std::string("hint_build") ? "Build a house" : key);
        // The panel is 416 wide, so its centre is 208, and the line starts half its width to the
        // left of that.
        EXPECT_EQ(line->x, float(208 - line->width / 2));
        EXPECT_EQ(line->y, 38);
        EXPECT_EQ(line->text.colour.r, 0);
        EXPECT_EQ(line->text.colour.a, 1);
        EXPECT_EQ(w.panel.x, 3);
        EXPECT_EQ(w.panel.width, 416);
        EXPECT_TRUE(w.fadeInRequest);
    }
    EXPECT_EQ(view.firstChild, nullptr);
}

// After 12 steps the warning is fully faded in. When the screen saver stops, it shows again at
// full alpha with fadeState 0, rather than fading in a second time.
TEST_F(WarningTest, ItHidesWhileTheScreenSaverRunsWithoutFadingInAgain) {
    Show("hint_build");
    for (int i = 0; i < 12; i++)
        h.Step();
    EXPECT_EQ(warning.alpha, 1);
    gProfile.ScreenSaverActive = true;
    h.Step();
    EXPECT_FALSE(warning.visible);
    gProfile.ScreenSaverActive = false;
    h.Step();
    EXPECT_TRUE(warning.visible);
    EXPECT_EQ(warning.alpha, 1);
    EXPECT_EQ(warning.fadeState, 0);
}

// The panel takes the click as the gismo under the mouse, and the view behind it logs no press.
TEST_F(WarningTest, AClickOnThePanelGoesNoFurther) {
    Show("hint_build");
    h.win.MouseMove(300, 100);
    h.win.Click(300, 100);
    EXPECT_EQ(h.win->MEGismo, &warning.panel);
    for (const std::string& line : log)
        EXPECT_EQ(line.find("down"), std::string::npos) << line;
}
