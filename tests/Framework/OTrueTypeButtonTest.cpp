/*
 * Tests a button whose label is drawn in a TrueType font, in a colour picked from its state. The
 * fixture writes a glyph section "ok_normal" with a NULL sheet, size 101x41 and in-game position
 * (30, 40). Button one uses that section, and the text-only button is created with a null folder.
 * LabelColour drops earlier label draws, runs one step, and returns the arguments of the
 * setBlitColor call, or an empty list if none was drawn. Layout is checked by comparing the step's
 * draws with a direct DrawCenter call.
 */
#include "OTrueTypeButton.h"

#include "PictureFiles.h"
#include "WidgetHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TrueTypeButtonTest : public testing::Test {
protected:
    TrueTypeButtonTest() {
        h.folders.Generate({"fonts"});
        // The 101x41 size and the (30, 40) position here become the button's size and the base of
        // its label position.
        h.folders.WriteData("models/test/_glyphs.ini",
                            "[ok_normal]\nSpriteFontFile=NULL\nWidth=101\nHeight=41\n"
                            "IngameX=30\nIngameY=40\n");
    }

    // The colour the label was drawn in on a new step.
    std::vector<float> LabelColour(OTrueTypeButton& button) {
        // Draws left over from earlier steps are dropped first, so only this step's colour is
        // read.
        WidgetHarness::TakeTextDraws(button.label);
        h.Step();
        for (const KDrawCall& call : WidgetHarness::TakeTextDraws(button.label))
            if (call.op == "setBlitColor")
                return call.args;
        return {};
    }

    WidgetHarness h;
};

using Colour = std::vector<float>;

} // namespace

TEST_F(TrueTypeButtonTest, TheLabelIsCentredInTheColourOfTheState) {
    OTrueTypeButton ok;
    ok.Create(&h.win.win, "test", "ok", "Play", "Thaleia", 24, "no_particle", false,
              GISMO_ALIGN_LEFT);
    EXPECT_EQ(ok.width, 101);
    EXPECT_EQ(ok.labelSize, 24);
    // Colour components are clamped to 0..1, so 2 becomes 1 and -3 becomes 0.
    ok.SetColors({2, 0.5f, 0.25f, 1}, {0, 1, 0, -3}, {0.5f, 0.5f, 1, 1});

    struct Case {
        const char* state;
        bool enabled, blinkOn, stuck, pressed, mouseOver;
        Colour colour;
    };
    // Pressed and stuck both use the pressed colour. A disabled button is grey (0.5, 0.5, 0.5, 1)
    // whatever its other flags.
    const Case cases[] = {
        {"idle", true, true, false, false, false, {1, 0.5f, 0.25f, 1}},
        {"hover", true, true, false, false, true, {0, 1, 0, 0}},
        {"pressed", true, true, false, true, true, {0.5f, 0.5f, 1, 1}},
        {"stuck", true, true, true, false, false, {0.5f, 0.5f, 1, 1}},
        {"disabled", false, true, true, true, true, {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        ok.enabled = c.enabled;
        ok.stuck = c.stuck;
        ok.pressed = c.pressed;
        ok.mouseOver = c.mouseOver;
        EXPECT_EQ(LabelColour(ok), c.colour) << c.state;
    }

    // Blinked out: grey. The blink phase ends on the first step 250 ms after it started.
    ok.enabled = true;
    ok.stuck = ok.pressed = ok.mouseOver = false;
    ok.blinking = true;
    // This step starts the blink phase, and the step after 250 ms ends it, leaving the label grey.
    LabelColour(ok);
    h.AdvanceClock(250);
    EXPECT_EQ(LabelColour(ok), (Colour{0.5f, 0.5f, 0.5f, 1}));

    // Centred on the middle of the button; its top is half the label size and 5 pixels above
    // the button's middle: (30 + 50, 40 + 20 - 12 - 5).
    ok.blinking = false;
    ok.alpha = 0.75f;
    LabelColour(ok);
    h.Step();
    std::vector<KDrawCall> drawn = WidgetHarness::TakeTextDraws(ok.label);
    // 80 is 30 + 101/2 in whole pixels, and 43 is 40 + 41/2 - 12 - 5. Drawn there with the same
    // alpha, the call list must match the step's draws argument for argument.
    ok.label.DrawCenter(pos2{80, 43}, 0.75f);
    std::vector<KDrawCall> direct = WidgetHarness::TakeTextDraws(ok.label);
    ASSERT_GT(drawn.size(), 1u);
    ASSERT_EQ(drawn.size(), direct.size());
    for (size_t i = 0; i < drawn.size(); i++)
        EXPECT_EQ(drawn[i].args, direct[i].args) << i;
}

TEST_F(TrueTypeButtonTest, ATextOnlyButtonTakesItsLabelsSize) {
    OTrueTypeButton text;
    // With a null folder the button has no picture, so its size comes from the label. Centre
    // alignment puts x at -width/2 while the position is 0.
    text.Create(&h.win.win, nullptr, "ok", "Credits", "Thaleia", 36, "no_particle", false,
                GISMO_ALIGN_CENTER);
    ASSERT_TRUE(text.label.IsValid());
    EXPECT_EQ(text.width, int(text.label.GetWidth()));
    EXPECT_EQ(text.height, int(text.label.GetHeight()));
    EXPECT_EQ(text.x, float(-text.width / 2)) << "the centre stays at 0";
    // The default colours: black for normal, and the mouse-over and pressed greens checked below.
    EXPECT_EQ(text.colorNormal.a, 1);
    EXPECT_EQ(text.colorNormal.r, 0);
    EXPECT_EQ(text.colorMouseOver.g, 0.64f);
    EXPECT_EQ(text.colorPressed.g, 0.98f);

    // Clicks like any button.
    text.SetPosition(400, 300);
    // The click lands inside the label-sized button. After it, pressed is clear, the pointer is
    // still over the button, and one click has been counted.
    h.win.MouseMove(400, 310);
    h.win.Click(400, 310);
    EXPECT_FALSE(text.pressed);
    EXPECT_TRUE(text.mouseOver);
    EXPECT_EQ(h.Clicks(), 1u);
}
