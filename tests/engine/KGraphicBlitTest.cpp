#include "KGraphicGL.h"

#include "GLTestContext.h"
#include "PictureFiles.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class KGraphicBlit : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gl.ok()); }

    // 32 x 16: left half red, right half green.
    std::unique_ptr<KGraphicGL> halves() {
        pixels = halvesPicture(32, 16);
        return GLTestContext::picture(pixels.rgba, 32, 16);
    }

    GLTestContext gl;
    TestPicture pixels;
};
} // namespace

TEST_F(KGraphicBlit, AlphaRectCoversItsDestinationAndFlipsMirror) {
    auto g = halves();
    g->blitAlphaRectF(0, 0, 32, 16, 10, 20, false, false);
    EXPECT_EQ(gl.boxNot(kBlack), (GLBox{10, 20, 41, 35}));
    EXPECT_EQ(gl.pixel(10, 20), kRed);
    EXPECT_EQ(gl.pixel(41, 35), kGreen);

    // Source column 31 shows at x 10.
    gl.clear();
    pixels.at(31, 0)[2] = 255;
    g = GLTestContext::picture(pixels.rgba, 32, 16);
    g->blitAlphaRectF(0, 0, 32, 16, 10, 20, true, false);
    EXPECT_EQ(gl.pixel(10, 20), (Rgba{0, 255, 255, 255}));
    EXPECT_EQ(gl.pixel(41, 20), kRed);

    gl.clear();
    g->blitAlphaRectF(0, 0, 32, 16, 10, 20, true, true);
    EXPECT_EQ(gl.pixel(10, 35), (Rgba{0, 255, 255, 255}));

    // The whole-pixel and opaque members land on the same pixels.
    for (int variant = 0; variant < 3; ++variant) {
        gl.clear();
        if (variant == 0)
            g->blitRect(0, 0, 32, 16, 10, 20, false, false);
        else if (variant == 1)
            g->blitRectF(0, 0, 32, 16, 10, 20, false, false);
        else
            g->blitAlphaRect(0, 0, 32, 16, 10, 20, false, false);
        EXPECT_EQ(gl.boxNot(kBlack), (GLBox{10, 20, 41, 35})) << variant;
    }
}

TEST_F(KGraphicBlit, QuarterTurnPointsTheRightSideUp) {
    auto g = halves();
    g->blitAlphaRectFxF(0, 0, 32, 16, 10, 20, 90, 1, 1, false, false, 0, 0);
    // Turned about its centre (26, 28): 16 wide, 32 tall.
    EXPECT_EQ(gl.boxNot(kBlack), (GLBox{18, 12, 33, 43}));
    EXPECT_EQ(gl.pixel(26, 14), kGreen);
    EXPECT_EQ(gl.pixel(26, 41), kRed);
    // The opaque and short members turn the same way.
    gl.clear();
    g->blitRectFx(0, 0, 32, 16, 10, 20, 90, 1, false, false, 0, 0);
    EXPECT_EQ(gl.pixel(26, 14), kGreen);
    EXPECT_EQ(gl.pixel(26, 41), kRed);
}

TEST_F(KGraphicBlit, ZoomActsAboutThePivot) {
    auto g = halves();
    // The pivot on the source's top-left corner keeps that corner in place.
    g->blitAlphaRectFxF(0, 0, 32, 16, 10, 20, 0, 2, 1, false, false, -16, -8);
    EXPECT_EQ(gl.boxNot(kBlack), (GLBox{10, 20, 73, 51}));

    gl.clear();
    g->blitRectFxF(0, 0, 32, 16, 10, 20, 0, 2, false, false, -16, -8);
    GLBox box = gl.boxNot(kBlack);
    EXPECT_EQ(box.x2, 73);
    EXPECT_EQ(box.y2, 51);

    // Zoom 0.5 about the centre (26, 28).
    gl.clear();
    g->blitAlphaRectFx(0, 0, 32, 16, 10, 20, 0, 0.5f, 1, false, false, 0, 0);
    EXPECT_EQ(gl.boxNot(kBlack), (GLBox{18, 24, 33, 31}));
}

TEST_F(KGraphicBlit, AlphaOrZoomZeroDrawsNothingAndKeepsTheColour) {
    auto g = halves();
    glColor4f(0.25f, 0.5f, 0.75f, 1);
    g->blitAlphaRectFxF(0, 0, 32, 16, 10, 20, 0, 1, 0, false, false, 0, 0);
    g->blitAlphaRectFxF(0, 0, 32, 16, 10, 20, 0, 0, 1, false, false, 0, 0);
    g->blitAlphaRectFx(0, 0, 32, 16, 10, 20, 0, 1, -1, false, false, 0, 0);
    g->blitRectFxF(0, 0, 32, 16, 10, 20, 0, -2, false, false, 0, 0);
    EXPECT_TRUE(gl.boxNot(kBlack).empty());
    EXPECT_EQ(currentColor(), (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1}));

    // Alpha multiplies the blit colour; the colour goes back to white afterwards.
    g->setBlitColor(1, 1, 1, 0.5f);
    g->blitAlphaRectFxF(0, 0, 32, 16, 10, 20, 0, 1, 0.5f, false, false, 0, 0);
    EXPECT_TRUE(near(gl.pixel(10, 20), 64, 0, 0));
    EXPECT_EQ(currentColor(), (std::array<float, 4>{1, 1, 1, 1}));
}

TEST_F(KGraphicBlit, BlitColourIsClampedAndTints) {
    pixels = solidPicture(4, 4, 255, 255, 255, 255);
    auto g = GLTestContext::picture(pixels.rgba, 4, 4);
    g->setBlitColor(2, -1, 0.5f, 1);
    g->blitAlphaRectF(0, 0, 4, 4, 0, 0, false, false);
    EXPECT_TRUE(near(gl.pixel(0, 0), 255, 0, 128)) << gl.pixel(0, 0);
    // The colour stays set after the blit.
    EXPECT_EQ(currentColor(), (std::array<float, 4>{1, 0, 0.5f, 1}));
}

TEST_F(KGraphicBlit, ArbitraryQuadCutsCornersToWholePixels) {
    pixels = solidPicture(4, 4, 255, 255, 255, 255);
    auto g = GLTestContext::picture(pixels.rgba, 4, 4);
    g->blitArbitraryQuad(0, 0, 0, 4, 4, 4, 4, 0, -0.5f, 0, -0.5f, 10, 10.9f, 10, 10.9f, 0);
    EXPECT_EQ(gl.boxNot(kBlack), (GLBox{0, 0, 9, 9}));

    gl.clear();
    g->drawArbitraryQuad(-0.5f, 0, -0.5f, 10, 10.9f, 10, 10.9f, 0, 1, 1, 1, 1);
    EXPECT_EQ(gl.boxNot(kBlack).x2, 9);
}

TEST_F(KGraphicBlit, ArbitraryQuadMapsSourceCornersToDestinationCorners) {
    auto g = halves();
    // Source top-left corner drawn at the bottom-right: the picture turned half way round.
    g->blitArbitraryQuad(0, 0, 0, 16, 32, 16, 32, 0, 42, 36, 42, 20, 10, 20, 10, 36);
    EXPECT_EQ(gl.pixel(40, 30), kRed);
    EXPECT_EQ(gl.pixel(12, 30), kGreen);
}

TEST_F(KGraphicBlit, DrawRectFillsOpaqueOrBlends) {
    KGraphicGL g;
    gl.clear(1, 1, 1, 1);
    g.drawRect(0, 0, 800, 600, 0, 0, 0, 1);
    EXPECT_EQ(gl.pixel(0, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(gl.pixel(799, 599), (Rgba{0, 0, 0, 255}));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    gl.clear(1, 1, 1, 1);
    g.drawRect(0, 0, 800, 600, 0, 0, 0, 0.5f);
    EXPECT_TRUE(near(gl.pixel(400, 300), 128, 128, 128)) << gl.pixel(400, 300);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(currentColor(), (std::array<float, 4>{1, 1, 1, 1}));

    // Corners are cut towards zero after the flip: x 10.7 ends the fill at pixel 9; y 3.2
    // becomes 596.8 and then 596 in the projection, so the fill starts on row 4.
    gl.clear();
    g.drawRect(2.5f, 3.2f, 10.7f, 20.9f, 1, 0, 0, 1);
    EXPECT_EQ(gl.boxNot(kBlack), (GLBox{2, 4, 9, 20}));
}

TEST_F(KGraphicBlit, SetBlendChoosesFactorsAndOutOfRangeIsAdditive) {
    pixels = solidPicture(4, 4, 255, 255, 255, 255);
    auto g = GLTestContext::picture(pixels.rgba, 4, 4);
    g->setBlitColor(0, 1, 0, 0.5f);
    struct Case {
        int source;
        int destination;
        int r, gr; // expected red and green over (0.4, 0, 0)
    };
    for (Case c : {Case{9, 9, 102, 128}, // source alpha / one
                   Case{4, 5, 51, 128},  // source alpha / one minus source alpha
                   Case{1, 0, 0, 255},   // one / zero
                   Case{-3, 1000, 102, 128}}) {
        SCOPED_TRACE(testing::Message() << c.source << ", " << c.destination);
        gl.clear(0.4f, 0, 0, 1);
        g->setBlend(eKBlend(c.source), eKBlend(c.destination));
        g->blitAlphaRectF(0, 0, 4, 4, 0, 0, false, false);
        EXPECT_TRUE(near(gl.pixel(1, 1), c.r, c.gr, 0)) << gl.pixel(1, 1);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
    }
    gl.clear(0.4f, 0, 0, 1);
    g->setAlphaMode(false);
    g->blitAlphaRectF(0, 0, 4, 4, 0, 0, false, false);
    EXPECT_TRUE(near(gl.pixel(1, 1), 102, 128, 0));
    // Opaque blits switch blending off and draw in the current colour, which the alpha blit
    // left at the blit colour.
    gl.clear(0.4f, 0, 0, 1);
    g->blitRectF(0, 0, 4, 4, 0, 0, false, false);
    EXPECT_TRUE(near(gl.pixel(1, 1), 0, 255, 0)) << gl.pixel(1, 1);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(KGraphicBlit, DrawLineBlendsAndLeavesBlendingOn) {
    KGraphicGL g;
    g.drawLine(10, 20.5f, 50, 20.5f, 1, 0, 0, 1);
    GLBox box = gl.boxNot(kBlack);
    EXPECT_EQ(box.y1, 20);
    EXPECT_EQ(box.y2, 20);
    EXPECT_GE(box.x1, 9);
    EXPECT_LE(box.x2, 50);
    EXPECT_GE(box.x2 - box.x1, 38);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(currentColor(), (std::array<float, 4>{1, 1, 1, 1}));

    gl.clear();
    g.plotPixel(30.25f, 40.5f, 0, 1, 0, 1);
    box = gl.boxNot(kBlack);
    EXPECT_EQ(box.x1, 30);
    EXPECT_EQ(box.x2, 30);
    EXPECT_EQ(box.y1, 40);
}

TEST_F(KGraphicBlit, TiledRectRepeatsAWrappedTexture) {
    // 4 x 4, left column red, rest green: repeated twice each way, red shows every 8 pixels.
    pixels = solidPicture(4, 4, 0, 255, 0, 255);
    for (int y = 0; y < 4; ++y) {
        pixels.at(0, y)[0] = 255;
        pixels.at(0, y)[1] = 0;
    }
    auto g = GLTestContext::picture(pixels.rgba, 4, 4);
    g->allowTextureWrap(true);
    g->blitTiledRect(100, 100, 16, 16, 2, 0);
    EXPECT_EQ(gl.boxNot(kBlack), (GLBox{100, 100, 115, 115}));
    // The top-left vertex takes texture coordinate (repeat, repeat): the tiles run mirrored.
    int redColumns = 0;
    for (int x = 100; x < 116; ++x)
        redColumns += gl.pixel(x, 105) == kRed;
    EXPECT_EQ(redColumns, 4);
}

TEST_F(KGraphicBlit, StretchCoversTheDestinationAndFlips) {
    auto g = halves();
    // Corners cut towards zero: x 100.7 starts at 100.
    g->stretchAlphaRect(0, 0, 32, 16, 100.7f, 100, 164, 132, 1, 0, false, false);
    EXPECT_EQ(gl.boxNot(kBlack), (GLBox{100, 100, 163, 131}));
    EXPECT_EQ(gl.pixel(100, 100), kRed);
    EXPECT_EQ(gl.pixel(163, 131), kGreen);

    gl.clear();
    g->stretchAlphaRect(0, 0, 32, 16, 100, 100, 164, 132, 1, 0, true, false);
    EXPECT_EQ(gl.pixel(100, 100), kGreen);
    EXPECT_EQ(gl.pixel(163, 100), kRed);

    // A quarter turn about the destination's centre (132, 116): the right side points up.
    gl.clear();
    g->stretchAlphaRect(0, 0, 32, 16, 100, 100, 164, 132, 1, 90, false, false);
    EXPECT_EQ(gl.boxNot(kBlack), (GLBox{116, 84, 147, 147}));
    EXPECT_EQ(gl.pixel(132, 90), kGreen);
    EXPECT_EQ(gl.pixel(132, 140), kRed);
}

TEST_F(KGraphicBlit, StretchColourCases) {
    pixels = solidPicture(4, 4, 255, 255, 255, 255);
    struct Case {
        bool blitColour;
        float alpha;
        int r, g, b;
    };
    for (const Case& c : {Case{true, 0.5f, 128, 0, 0},      // blit colour, alpha times its own
                          Case{false, 0.5f, 128, 128, 128}, // white with the alpha
                          Case{false, -1, 255, 255, 255},   // below 0: plain white
                          Case{false, 1, 255, 255, 255}}) {
        SCOPED_TRACE(testing::Message() << "blit colour " << c.blitColour << " alpha " << c.alpha);
        auto g = GLTestContext::picture(pixels.rgba, 4, 4);
        if (c.blitColour)
            g->setBlitColor(1, 0, 0, 1);
        gl.clear();
        g->stretchAlphaRect(0, 0, 4, 4, 0, 0, 8, 8, c.alpha, 0, false, false);
        EXPECT_TRUE(near(gl.pixel(4, 4), c.r, c.g, c.b)) << gl.pixel(4, 4);
        EXPECT_EQ(currentColor(), (std::array<float, 4>{1, 1, 1, 1}));
    }
}

TEST_F(KGraphicBlit, WholePictureAndCentreAdjustedBlits) {
    auto g = halves();
    g->blitAlphaRect();
    EXPECT_EQ(gl.boxNot(kBlack), (GLBox{0, 0, 31, 15}));

    // Zoom 2 about the top-left corner, about the middle of the top edge, about the centre.
    struct Case {
        bool centreX, centreY;
        GLBox box;
    };
    for (const Case& c : {Case{false, false, {10, 20, 73, 51}}, Case{true, false, {-6, 20, 57, 51}},
                          Case{true, true, {-6, 12, 57, 43}}}) {
        SCOPED_TRACE(testing::Message() << c.centreX << c.centreY);
        gl.clear();
        g->blitAlphaRectFxCenterAdjust(0, 0, 32, 16, 10, 20, 0, 2, 1, c.centreX, c.centreY);
        GLBox expected = c.box;
        expected.x1 = std::max(expected.x1, 0);
        EXPECT_EQ(gl.boxNot(kBlack), expected);
    }

    // A blit colour is used as it is: the alpha argument does not dim it.
    gl.clear();
    g->setBlitColor(1, 1, 1, 0.5f);
    g->blitAlphaRectFxCenterAdjust(0, 0, 32, 16, 10, 20, 0, 1, 0.25f, false, false);
    EXPECT_TRUE(near(gl.pixel(10, 20), 128, 0, 0)) << gl.pixel(10, 20);
    EXPECT_EQ(currentColor(), (std::array<float, 4>{1, 1, 1, 1}));
}

TEST(KGraphicGLText, LowerCasesAsciiLettersInPlace) {
    char text[] = "Data/Pics\xC4X.PNG";
    KGraphicGL::K_strlower(text);
    EXPECT_STREQ(text, "data/pics\xC4x.png");
    KGraphicGL::K_strlower(nullptr);
}
