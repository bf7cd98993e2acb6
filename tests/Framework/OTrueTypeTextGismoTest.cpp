/*
 * Tests single-line text gismos and word-wrapping text boxes built on the sample data's fonts,
 * under a probe screen at (0, 0). Width and LineHeight measure text with a separate OTrueTypeText
 * in the same font and size, giving the expected sizes. Lines reads back the texts of a box's line
 * gismos. Draw checks compare a step's recorded text draws with a direct draw on the same font
 * face. Other tests cover the fallback without a font, blink timing in 20 ms steps, wrapping
 * rules, and how a box adds lines and deletes them.
 */
#include "OTrueTypeTextGismo.h"

#include "KTrueText.h"
#include "ODataHandler.h"
#include "OProfile.h"
#include "OTrueTypeTextBox.h"
#include "WidgetHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const kCol BLACK{0, 0, 0, 1};

// The sample data's fonts on headless pictures, under a screen gismo at (0, 0).
class TextGismoTest : public testing::Test {
protected:
    TextGismoTest() {
        h.folders.Generate({"fonts"});
        screen.At(&h.win.win, 0, 0, 800, 600);
    }

    // Width of a text in the font the tests use.
    float Width(const std::string& text) {
        OTrueTypeText measure;
        measure.Create(text.c_str(), BLACK, "Thaleia", 20);
        return measure.GetWidth();
    }
    float LineHeight() {
        OTrueTypeText measure;
        measure.Create("x", BLACK, "Thaleia", 20);
        return measure.GetHeight();
    }
    std::vector<std::string> Lines(const OTrueTypeTextBox& box) {
        std::vector<std::string> texts;
        for (const OTrueTypeTextGismo* line : box.lines)
            texts.push_back(line->GetText());
        return texts;
    }

    WidgetHarness h;
    std::vector<std::string> log;
    OProbeGismo screen{"screen", &log};
};

using Texts = std::vector<std::string>;

} // namespace

TEST_F(TextGismoTest, ALineTakesItsTextsSizeAndKeepsItsAnchorWhenTheTextChanges) {
    OTrueTypeTextGismo line;
    // Colour components are clamped to 0..1. The line is mouse-transparent, takes its text's size,
    // and centres on 400 with x = 400 - width/2 in whole pixels.
    line.Create(&screen, "Welcome", {2, 0.5f, -1, 1}, "Thaleia", 20, 400, 30, GISMO_ALIGN_CENTER);
    const int width = int(Width("Welcome"));
    ASSERT_GT(width, 0);
    EXPECT_FALSE(line.mouseEnabled);
    EXPECT_EQ(line.width, width);
    EXPECT_EQ(line.height, int(LineHeight()));
    EXPECT_EQ(line.x, float(400 - width / 2));
    EXPECT_EQ(line.y, 30);
    EXPECT_EQ(line.GetText(), "Welcome");
    EXPECT_EQ(line.text.colour.r, 1);
    EXPECT_EQ(line.text.colour.b, 0);

    line.SetText("Hi");
    const int shorter = int(Width("Hi"));
    EXPECT_EQ(line.width, shorter);
    // A new text keeps the old centre: the old left edge plus the old half-width minus the new
    // half-width. This matches 400 - shorter/2 except for rounding.
    EXPECT_EQ(line.x, float(400 - width / 2 + width / 2 - shorter / 2)) << "still centred on 400";
    line.SetColor({0.25f, 3, 0.5f, 1});
    EXPECT_EQ(line.text.colour.g, 1);

    // Drawn from its top-left corner at the render position, with the gismo's alpha.
    screen.SetPosition(10, 5);
    line.alpha = 0.5f;
    WidgetHarness::TakeTextDraws(line.text);
    h.Step();
    std::vector<KDrawCall> drawn = WidgetHarness::TakeTextDraws(line.text);
    ASSERT_GT(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].op, "setBlitColor");
    EXPECT_EQ(drawn[0].args, (std::vector<float>{0.25f, 1, 0.5f, 1}));
    EXPECT_EQ(drawn[1].args[8], 0.5f);
    // The same string drawn directly on the line's font face at the expected corner must give the
    // same fifth argument in each call after the colour.
    gDataHandler.fonts[size_t(line.text.font)]->face->drawStringFromLeft("Hi", long(10 + line.x),
                                                                         long(5 + 30), 0);
    std::vector<KDrawCall> direct = WidgetHarness::TakeTextDraws(line.text);
    ASSERT_EQ(direct.size(), drawn.size());
    for (size_t i = 1; i < drawn.size(); i++)
        EXPECT_EQ(direct[i].args[4], drawn[i].args[4]) << i;
}

TEST_F(TextGismoTest, WithoutAFontALineIsATwentyPixelBoxThatIgnoresChanges) {
    OTrueTypeTextGismo line;
    // Without the font, the line falls back to a 20x20 box centred on 400, giving x = 390. It
    // holds no text, ignores SetText, and must still get through a step.
    line.Create(&screen, "Welcome", BLACK, "NoSuchFont", 20, 400, 30, GISMO_ALIGN_CENTER);
    EXPECT_EQ(line.width, 20);
    EXPECT_EQ(line.height, 20);
    EXPECT_EQ(line.x, 390);
    EXPECT_EQ(line.GetText(), "");
    line.SetText("Other");
    EXPECT_EQ(line.width, 20);
    EXPECT_EQ(line.GetText(), "");
    h.Step();
}

TEST_F(TextGismoTest, ABlinkingLineIsLeftOutEveryOtherQuarterSecond) {
    OTrueTypeTextGismo line;
    line.Create(&screen, ":", BLACK, "Thaleia", 20, 0, 0, GISMO_ALIGN_LEFT);
    line.blinking = true;
    auto shown = [&] {
        h.Step();
        return !WidgetHarness::TakeTextDraws(line.text).empty();
    };
    std::vector<bool> phases;
    // Each step is checked for text draws, then the clock moves 20 ms.
    for (int step = 0; step < 50; step++) {
        phases.push_back(shown());
        h.AdvanceClock(20);
    }
    // Steps of 20 ms: the first phase is shown on 13 steps (the step at 260 ms ends it); every
    // later phase lasts 14 steps, 250 ms plus the step that starts it.
    const std::vector<bool> expected = [] {
        std::vector<bool> v;
        for (int step = 0; step < 50; step++)
            v.push_back(step < 13 || ((step - 13) / 14) % 2 == 1);
        return v;
    }();
    EXPECT_EQ(phases, expected);

    // Once blinking is off, the line is drawn on the next step whatever the phase.
    h.AdvanceClock(260);
    line.blinking = false;
    EXPECT_TRUE(shown());
}

TEST_F(TextGismoTest, WordWrapBreaksAtSpacesAndCarets) {
    const unsigned wide = 2000;
    // The extra pixel lets "one two" fit. A width of exactly "one two" does not: a line must be
    // narrower than the limit.
    const unsigned oneTwo = unsigned(Width("one two")) + 1;
    const unsigned word = unsigned(Width("three")) + 1;
    const float exact = Width("one two");
    ASSERT_GT(exact, float(word)) << "the cases need 'one two' wider than 'three'";
    ASSERT_EQ(exact, float(unsigned(exact))) << "the face measures in whole pixels";
    struct Case {
        const char* text;
        unsigned maxWidth;
        Texts lines;
    };
    // '^' always breaks, and a trailing '^' adds no empty line. Spaces are kept on a line that
    // fits but dropped at a break. A word wider than the limit stands alone, and empty text gives
    // one empty line.
    const Case cases[] = {
        {"one two three", wide, {"one two three"}},
        {" one  two ", wide, {" one  two "}},
        {"abc^def", wide, {"abc", "def"}},
        {"one two three", oneTwo, {"one two", "three"}},
        {"one two three", 1, {"one", "two", "three"}},
        {"one two ", word, {"one", "two"}},
        {"^abc", wide, {"", "abc"}},
        {"a^^b", wide, {"a", "", "b"}},
        {"abc^", wide, {"abc"}},
        {"a^one two three", oneTwo, {"a", "one two", "three"}},
        {"one two^three", word, {"one", "two", "three"}},
        {"a unbreakableword b", word, {"a", "unbreakableword", "b"}},
        {"one two", unsigned(exact), {"one", "two"}},
        {"", 0, {""}},
    };
    // Lines are spaced by the line height cut to whole pixels. Each stands at the box's x under
    // the same parent.
    const float lineHeight = float(int(LineHeight()));
    for (const Case& c : cases) {
        OTrueTypeTextBox box;
        box.Create(&screen, c.text, BLACK, "Thaleia", 20, 100, 50, c.maxWidth, GISMO_ALIGN_LEFT);
        EXPECT_EQ(Lines(box), c.lines) << '"' << c.text << "\" in " << c.maxWidth;
        for (size_t i = 0; i < box.lines.size(); i++) {
            EXPECT_EQ(box.lines[i]->x, 100);
            EXPECT_EQ(box.lines[i]->y, 50 + float(i) * lineHeight) << c.text << " line " << i;
            EXPECT_EQ(box.lines[i]->parent, &screen);
        }
    }
}

TEST_F(TextGismoTest, ABoxContinuesBelowItsLinesAndDeletesThemWithItself) {
    {
        OTrueTypeTextBox box;
        box.Create(&screen, "one^two", BLACK, "Thaleia", 20, 400, 10, 300, GISMO_ALIGN_CENTER);
        // Each Create appends its lines below the earlier ones: "four" is the fourth line, at 10 +
        // 3 * line height. The single line of the last call stands at y, and the newest line
        // becomes the screen's first child.
        box.Create(&screen, "three^four", BLACK, "Thaleia", 20, 400, 10, 300, GISMO_ALIGN_CENTER);
        box.Create(&screen, "five", BLACK, "Thaleia", 20, 400, 10, 300, GISMO_ALIGN_CENTER);
        ASSERT_EQ(Lines(box), (Texts{"one", "two", "three", "four", "five"}));
        const float lineHeight = float(int(LineHeight()));
        EXPECT_EQ(box.lines[3]->y, 10 + 3 * lineHeight);
        EXPECT_EQ(box.lines[4]->y, 10) << "a line that fits stands at y";
        EXPECT_EQ(box.lines[2]->x, float(400 - int(Width("three")) / 2));
        EXPECT_EQ(screen.firstChild, box.lines[4]);
    }
    // When the box goes out of scope, it deletes its lines and they leave the screen.
    EXPECT_EQ(screen.firstChild, nullptr);

    // Without a font nothing is too wide and every line stands at y: only '^' breaks.
    OTrueTypeTextBox lost;
    // Without a font, each line is a 20-pixel box that never exceeds the limit, so only '^' splits
    // the text and both lines stand at y = 40.
    lost.Create(&screen, "one two three^four", BLACK, "NoSuchFont", 20, 0, 40, 1, GISMO_ALIGN_LEFT);
    ASSERT_EQ(lost.lines.size(), 2u);
    EXPECT_EQ(lost.lines[1]->y, 40);
    EXPECT_EQ(lost.lines[0]->width, 20);
}
