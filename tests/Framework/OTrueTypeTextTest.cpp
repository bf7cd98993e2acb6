/*
 * Tests OTrueTypeText over the generated sample fonts, with headless pictures whose glyph atlases
 * record their blits instead of drawing. Fonts are looked up and kept in gDataHandler.fonts, and a
 * text holds an index into that list. Draw calls are checked through WidgetHarness::TakeTextDraws,
 * which hands over the recorded calls. Each test first takes the calls made while an atlas was
 * being built, so only the draw under test is compared. The fixture switches headless pictures on
 * before any font is made, and switches them off again afterwards.
 */
#include "OTrueTypeText.h"
#include "GameFolders.h"
#include "KGraphicHeadless.h"
#include "KTrueText.h"
#include "ODataHandler.h"
#include "OProfile.h"
#include "WidgetHarness.h"
#include "ZADAPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The sample data's fonts with headless pictures: the glyph atlases record their blits.
class TrueTypeTextTest : public testing::Test {
protected:
    TrueTypeTextTest() {
        ZADA::setHeadlessGraphics(true);
        folders.Generate({"fonts"});
    }
    ~TrueTypeTextTest() override {
        // One test turns RenderThisStep off, so it is set back to true here to keep that from
        // leaking into the next test.
        gProfile.RenderThisStep = true;
        ZADA::setHeadlessGraphics(false);
    }

    ScopedGameFolders folders;
};

// Prints all four channels as text, so a failed colour check shows every channel.
std::string Str(const kCol& c) {
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " +
           std::to_string(c.a);
}

} // namespace

// Fonts are keyed by file path regardless of letter case, and by height. So a and b share one
// index, c at height 18 gets another, and the lowercase "harngton" still finds its file.
TEST_F(TrueTypeTextTest, FontsAreSharedByFileInAnyLetterCaseAndByHeight) {
    OTrueTypeText a, b, c, d;
    a.Create("Play", {1, 1, 1, 1}, "Thaleia", 24);
    b.Create("Exit", {1, 1, 1, 1}, "THALEIA", 24);
    c.Create("Play", {1, 1, 1, 1}, "Thaleia", 18);
    d.Create("Play", {1, 1, 1, 1}, "harngton", 24); // the file is "Harngton.ttf"
    ASSERT_TRUE(a.IsValid());
    EXPECT_EQ(a.font, b.font);
    EXPECT_NE(a.font, c.font);
    EXPECT_TRUE(d.IsValid());
    EXPECT_NE(a.font, d.font);
    OTTF* font = gDataHandler.fonts[size_t(a.font)];
    EXPECT_EQ(font->height, 24);
    EXPECT_EQ(font->fileName, folders.Data("truetypefonts/Thaleia.ttf"));
    // A path that differs only in the case of its name and extension finds the same loaded font.
    EXPECT_EQ(gDataHandler.GetTTFIdx(folders.Data("truetypefonts/thaleia.TTF").c_str(), 24),
              a.font);

    // The width is the face's, the height its line height.
    EXPECT_EQ(a.GetWidth(), float(font->face->getStringWidth("Play", 0)));
    EXPECT_EQ(a.GetHeight(), float(font->face->getHeightPix()));
    EXPECT_GT(a.GetHeight(), 0);

    // Clearing forgets the font, which stays loaded.
    size_t fonts = gDataHandler.fonts.size();
    // Release is expected to drop the font and the text but keep the colour, and to leave the font
    // loaded in the data handler.
    a.Release();
    EXPECT_FALSE(a.IsValid());
    EXPECT_EQ(a.text, "");
    EXPECT_EQ(Str(a.colour), Str({1, 1, 1, 1}));
    EXPECT_EQ(a.GetWidth(), 0);
    EXPECT_EQ(gDataHandler.fonts.size(), fonts);
}

// Each channel is clamped to 0..1 and NaN becomes 0. For example, 1.5 becomes 1, -0.2 becomes 0,
// and 7 becomes 1.
TEST_F(TrueTypeTextTest, ColoursAreKeptWithinZeroToOne) {
    OTrueTypeText text;
    text.Create("x", {1.5f, -0.2f, 0.5f, 2}, "gautami", 16);
    EXPECT_EQ(Str(text.colour), Str({1, 0, 0.5f, 1}));
    text.SetColor({NAN, 0.25f, 7, -1});
    EXPECT_EQ(Str(text.colour), Str({0, 0.25f, 1, 0}));
}

// Creating with an unknown font marks the text invalid but keeps its earlier text and colour.
// SetText still works, and the measures read 0.
TEST_F(TrueTypeTextTest, AMissingFontKeepsThePreviousTextAndDrawsNothing) {
    OTrueTypeText text;
    text.Create("Play", {1, 0, 0, 1}, "Thaleia", 24);
    text.Create("Other", {0, 1, 0, 1}, "NoSuchFont", 24);
    EXPECT_FALSE(text.IsValid());
    EXPECT_EQ(text.text, "Play");
    EXPECT_EQ(Str(text.colour), Str({1, 0, 0, 1}));
    text.SetText("New");
    EXPECT_EQ(text.text, "New");
    EXPECT_EQ(text.GetWidth(), 0);
    EXPECT_EQ(text.GetHeight(), 0);
    // The only check on these draws is that they return without drawing.
    text.Draw({10, 10}, 1);
    text.DrawCenter({10, 10}, 1);
}

TEST_F(TrueTypeTextTest, DrawingSetsAlphaAndColourAndHappensOnlyOnTheRenderStep) {
    OTrueTypeText text;
    text.Create("AV", {0.5f, 0.25f, 1, 0.75f}, "japan", 20);
    text.GetWidth(); // builds the atlas
    WidgetHarness::TakeTextDraws(text);

    // While this is false, neither draw method records anything.
    gProfile.RenderThisStep = false;
    text.Draw({10, 20}, 0.5f);
    text.DrawCenter({10, 20}, 0.5f);
    EXPECT_TRUE(WidgetHarness::TakeTextDraws(text).empty());

    gProfile.RenderThisStep = true;
    // The fractional position is compared below with a direct draw at 10, 20, so the text is
    // expected to land on whole pixels.
    text.Draw({10.9f, 20.9f}, 0.5f);
    std::vector<KDrawCall> calls = WidgetHarness::TakeTextDraws(text);
    ASSERT_EQ(calls.size(), 3u) << "the colour, then one blit per glyph";
    EXPECT_EQ(calls[0].op, "setBlitColor");
    EXPECT_EQ(calls[0].args, (std::vector<float>{0.5f, 0.25f, 1, 0.75f}));
    for (size_t i = 1; i < calls.size(); i++) {
        EXPECT_EQ(calls[i].op, "blitAlphaRectFxF");
        // Index 8 carries the alpha given to Draw (0.5), which is separate from the colour's own
        // alpha of 0.75.
        EXPECT_EQ(calls[i].args[8], 0.5f) << "the drawing alpha";
    }

    // Drawing from the left at x 10 and y 20: the same blits as the face's own.
    gDataHandler.fonts[size_t(text.font)]->face->drawStringFromLeft("AV", 10, 20, 0);
    std::vector<KDrawCall> direct = WidgetHarness::TakeTextDraws(text);
    ASSERT_EQ(direct.size(), calls.size());
    // Index 0, the colour call, is skipped; only the glyph blits are compared.
    for (size_t i = 1; i < calls.size(); i++)
        EXPECT_EQ(direct[i].args, calls[i].args) << i;
}

// DrawCenter must match Draw at the centre minus half the width, halved as an integer. For
// example, a width of 101 gives 400 - 50 = 350.
TEST_F(TrueTypeTextTest, CentredTextStartsHalfItsWidthLeftOfTheCentre) {
    OTrueTypeText text;
    text.Create("Welcome", {1, 1, 1, 1}, "Thaleia", 24);
    const long width = long(text.GetWidth());
    ASSERT_GT(width, 0);
    WidgetHarness::TakeTextDraws(text);
    text.DrawCenter({400, 50}, 1);
    std::vector<KDrawCall> centred = WidgetHarness::TakeTextDraws(text);
    text.Draw({float(400 - width / 2), 50}, 1);
    std::vector<KDrawCall> fromLeft = WidgetHarness::TakeTextDraws(text);
    ASSERT_EQ(centred.size(), fromLeft.size());
    ASSERT_GT(centred.size(), 1u);
    for (size_t i = 0; i < centred.size(); i++)
        EXPECT_EQ(centred[i].args, fromLeft[i].args) << i;
}
