/*
 * Tests KGraphicGL's batched drawing: quads queued between beginBatching and endBatching,
 * arbitrary quads, perspective and lit triangles, and untextured triangles. Each test builds a
 * small picture from pixels the fixture keeps, so the read-back can be compared with the source.
 * It then draws into the fixture's GLTestContext and checks coverage, bounding boxes or single
 * pixels. It also checks the batchDraws counter and the GL state the draw left behind, such as the
 * current colour and shade model.
 */
#include "KGraphicGL.h"

#include "GLTestContext.h"
#include "PictureFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class KGraphicBatch : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gl.ok()); }

    // 32 x 16: left half red, right half green.
    std::unique_ptr<KGraphicGL> halves() {
        // Each call replaces the pixels kept in the fixture, so tests compare against the most
        // recently built picture.
        pixels = halvesPicture(32, 16);
        return GLTestContext::picture(pixels.rgba, 32, 16);
    }

    std::unique_ptr<KGraphicGL> white(int w, int h) {
        pixels = solidPicture(w, h, 255, 255, 255, 255);
        return GLTestContext::picture(pixels.rgba, w, h);
    }

    // Which pixels differ from black.
    std::vector<bool> coverage() const {
        // One entry per pixel in readAll order, so two coverage vectors compare as equal only when
        // exactly the same pixels are lit.
        std::vector<bool> out;
        for (const Rgba& p : gl.readAll())
            out.push_back(!(p == kBlack));
        return out;
    }

    GLTestContext gl;
    TestPicture pixels;
};
} // namespace

TEST_F(KGraphicBatch, AFullQueueFlushesFirstAndEveryQuadShows) {
    auto g = white(1, 1);
    const long before = KGraphicGL::batchDraws();
    g->beginBatching();
    // i % 800 and i / 800 place the quads on 6000 distinct pixels in rows 0 to 7. The test expects
    // all 6000 to stay queued with no draw.
    for (int i = 0; i < 6000; ++i)
        g->blitBatchedFxF(0, 0, 1, 1, float(i % 800), float(i / 800), 1, 1, 0, 0);
    EXPECT_EQ(KGraphicGL::batchDraws(), before);
    // This quad finds the queue full, so the queue is drawn first and batchDraws goes up by one.
    g->blitBatchedFxF(0, 0, 1, 1, 0, 100, 1, 1, 0, 0);
    EXPECT_EQ(KGraphicGL::batchDraws(), before + 1);
    g->endBatching();
    // Ending the batch draws the one quad left in the queue.
    EXPECT_EQ(KGraphicGL::batchDraws(), before + 2);
    // An empty queue draws nothing.
    g->endBatching();
    EXPECT_EQ(KGraphicGL::batchDraws(), before + 2);

    int shown = 0;
    for (bool on : coverage())
        shown += on;
    EXPECT_EQ(shown, 6001);
    EXPECT_EQ(gl.pixel(0, 100), (Rgba{255, 255, 255, 255}));
    // Batched drawing leaves the current GL colour white.
    EXPECT_EQ(currentColor(), (std::array<float, 4>{1, 1, 1, 1}));
}

TEST_F(KGraphicBatch, ZoomActsAboutTheCentreMovedByTheOffset) {
    auto g = halves();
    struct Case {
        float zoom, cx, cy;
        GLBox box;
    };
    for (const Case& c : {
             // At zoom 1 the 32 x 16 picture at (40, 40) spans 40..71 by 40..55, so its centre is
             // (56, 48). Zoom 2 gives 64 x 32 about that centre, spanning 24..87 by 32..63. An
             // offset of (-16, -8) moves the pivot to the corner (40, 40), giving 40..103 by
             // 40..71.
             Case{1, 0, 0, {40, 40, 71, 55}},
             Case{2, 0, 0, {24, 32, 87, 63}},     // about the centre (56, 48)
             Case{2, -16, -8, {40, 40, 103, 71}}, // about the top-left corner
             Case{0.5f, 0, 0, {48, 44, 63, 51}},
         }) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " offset " << c.cx);
        gl.clear();
        g->beginBatching();
        g->blitBatchedFxF(0, 0, 32, 16, 40, 40, c.zoom, 1, c.cx, c.cy);
        g->endBatching();
        EXPECT_EQ(gl.boxNot(kBlack), c.box);
    }
    // These pixels come from the last case, zoom 0.5, spanning 48..63 by 44..51: left half red,
    // right half green.
    EXPECT_EQ(gl.pixel(49, 45), kRed);
    EXPECT_EQ(gl.pixel(62, 50), kGreen);
}

TEST_F(KGraphicBatch, ZoomOrAlphaAtOrBelowZeroQueuesNothing) {
    auto g = white(4, 4);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float zoom, alpha;
        bool queued;
    };
    for (const Case& c : {Case{0, 1, false}, Case{-1, 1, false}, Case{1, 0, false},
                          Case{1, -0.5f, false}, Case{nan, 1, true}, Case{1, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " alpha " << c.alpha);
        const long before = KGraphicGL::batchDraws();
        g->beginBatching();
        g->blitBatchedFxF(0, 0, 4, 4, 10, 10, c.zoom, c.alpha, 0, 0);
        g->endBatching();
        EXPECT_EQ(KGraphicGL::batchDraws() - before, c.queued ? 1 : 0);
    }
}

TEST_F(KGraphicBatch, TextureCoordinatesFitBothTextureKinds) {
    TestPicture picture = patternPicture(6, 3);
    for (bool rectangles : {true, false}) {
        SCOPED_TRACE(testing::Message() << "rectangles " << rectangles);
        KGLCaps::overrideRectangleTextures(rectangles);
        auto g = GLTestContext::picture(picture.rgba, 6, 3);
        // Without rectangle textures, a width of 6 is stored in a texture 8 wide. The coordinates
        // must still reach only the picture's 6 columns.
        EXPECT_EQ(g->getTextureWidth(), rectangles ? 6 : 8);
        // One / zero writes the texels unblended, so the read-back can match the source bytes
        // exactly.
        g->setBlend(K_BLEND_ONE, K_BLEND_ZERO);
        gl.clear();
        g->beginBatching();
        g->blitBatchedFxF(0, 0, 6, 3, 1, 1, 1, 1, 0, 0);
        // Source corner i lands on destination corner i: here turned half way round.
        g->blitBatchedArbitraryQuad(0, 0, 0, 3, 6, 3, 6, 0, 26, 23, 26, 20, 20, 20, 20, 23);
        g->endBatching();
        EXPECT_EQ(gl.region(1, 1, 6, 3), picture.rgba);
        // Destination corners run (26, 23), (26, 20), (20, 20), (20, 23). Pixel (25, 22) therefore
        // shows source (0, 0), and pixel (20, 20) shows source (5, 2).
        EXPECT_EQ(gl.region(25, 22, 1, 1),
                  std::vector<unsigned char>(picture.at(0, 0), picture.at(0, 0) + 4));
        EXPECT_EQ(gl.region(20, 20, 1, 1),
                  std::vector<unsigned char>(picture.at(5, 2), picture.at(5, 2) + 4));
    }
}

TEST_F(KGraphicBatch, QueuedQuadsKeepTheColourOfTheirTime) {
    auto g = white(4, 4);
    g->beginBatching();
    g->setBlitColor(1, 0, 0, 1);
    g->blitBatchedFxF(0, 0, 4, 4, 0, 0, 1, 0.5f, 0, 0);
    g->setBlitColor(0, 1, 0, 1);
    g->blitBatchedArbitraryQuad(0, 0, 0, 4, 4, 4, 4, 0, 10, 0, 10, 4, 14, 4, 14, 0);
    g->endBatching();
    // Red at alpha 0.5 over black gives 128, even though both quads are drawn together at
    // endBatching.
    EXPECT_TRUE(near(gl.pixel(1, 1), 128, 0, 0)) << gl.pixel(1, 1);
    EXPECT_EQ(gl.pixel(11, 1), kGreen);
}

TEST_F(KGraphicBatch, PerspectiveTrianglesCoverWhatAnOrdinaryTriangleCovers) {
    auto g = white(4, 4);
    g->drawBatchedTriangle(100, 100, 300, 60, 250, 200);
    const std::vector<bool> ordinary = coverage();
    // Equal w at every corner, including a negative one, must not change which pixels are covered.
    for (float w : {1.0f, 2.0f, -2.0f}) {
        SCOPED_TRACE(testing::Message() << "w " << w);
        gl.clear();
        g->blitBatchedPerspectiveTriangle(0, 0, 4, 0, 4, 4, 100, 100, 0, w, 300, 60, 0, w, 250, 200,
                                          0, w);
        EXPECT_EQ(coverage(), ordinary);
    }
}

TEST_F(KGraphicBatch, PerspectiveTexturingFollowsTheCornersDepth) {
    // Eight columns, each its own red value.
    pixels = solidPicture(8, 1, 0, 0, 0, 255);
    for (int x = 0; x < 8; ++x)
        pixels.at(x, 0)[0] = (unsigned char)(x * 30);
    auto g = GLTestContext::picture(pixels.rgba, 8, 1);
    // The left corner near (w 1), the right edge three times as far: 40 % across the
    // triangle shows column 1, where flat texturing shows column 3.
    struct Case {
        float rightW;
        int column;
    };
    for (const Case& c : {Case{3, 1}, Case{1, 3}}) {
        SCOPED_TRACE(testing::Message() << "right w " << c.rightW);
        gl.clear();
        g->blitBatchedPerspectiveTriangle(0, 0.5f, 8, 0.5f, 8, 0.5f, 100, 100, 0, 1, 300, 0, 0,
                                          c.rightW, 300, 200, 0, c.rightW);
        // At x 180 the triangle is 0.4 of the way from 100 to 300. With w 1 and 3, u = (0.4 * 8 /
        // 3) / (0.6 + 0.4 / 3) ≈ 1.45, giving column 1. With w 1 and 1, u = 3.2, giving column 3.
        EXPECT_EQ(gl.pixel(180, 100).r, c.column * 30);
    }
}

TEST_F(KGraphicBatch, LitTrianglesShadeBetweenTheirCornersAndLeaveFlatShading) {
    auto g = white(4, 4);
    g->blitBatchedPerspectiveTriangleLit(0, 0, 4, 0, 4, 4, 100, 100, 0, 1, 0, 300, 0, 0, 1, 1, 300,
                                         200, 0, 1, 1);
    // Light is 0 at the left corner and 1 at both right corners, so x 200, halfway across, should
    // read about 128.
    const int left = gl.pixel(110, 100).r;
    const int middle = gl.pixel(200, 100).r;
    const int right = gl.pixel(290, 100).r;
    EXPECT_LT(left, 20);
    EXPECT_NEAR(middle, 128, 3);
    EXPECT_GT(right, 235);
    GLint shading = 0;
    // After drawing, the shade model goes back to flat.
    glGetIntegerv(GL_SHADE_MODEL, &shading);
    EXPECT_EQ(shading, GL_FLAT);

    // A blit colour is shaded with its alpha kept.
    gl.clear();
    g->setBlitColor(0, 1, 0, 1);
    g->blitBatchedPerspectiveTriangleLit(0, 0, 4, 0, 4, 4, 100, 100, 0, 1, 0.5f, 300, 0, 0, 1, 0.5f,
                                         300, 200, 0, 1, 0.5f);
    // A green blit colour with light 0.5 at every corner gives green 128.
    EXPECT_TRUE(near(gl.pixel(200, 100), 0, 128, 0)) << gl.pixel(200, 100);
}

TEST_F(KGraphicBatch, UntexturedTrianglesSitOnWholePixels) {
    // A KGraphicGL with no picture draws untextured triangles.
    KGraphicGL g;
    g.drawBatchedTriangle(10, 11, 50, 11, 10, 41);
    const std::vector<bool> whole = coverage();
    gl.clear();
    // x cut towards zero; y cut after the flip (600 - 10.2 = 589.8 gives row 11 from the top).
    g.drawBatchedTriangle(10.9f, 10.2f, 50.7f, 10.2f, 10.9f, 40.6f);
    EXPECT_EQ(coverage(), whole);
    EXPECT_EQ(currentColor(), (std::array<float, 4>{1, 1, 1, 1}));

    gl.clear();
    g.setBlitColor(0, 0, 1, 0.5f);
    g.drawBatchedTriangle(10, 11, 50, 11, 10, 41);
    // Blue at alpha 0.5 over black gives 128.
    EXPECT_TRUE(near(gl.pixel(12, 13), 0, 0, 128)) << gl.pixel(12, 13);
}
