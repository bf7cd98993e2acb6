// Large runs drawn texel for pixel, copied onto the window from their textures: the same bytes
// as drawing them, and only where a copy draws the same.

#include "KGraphicGL.h"

#include "GLTestContext.h"
#include "KDrawQueue.h"
#include "KGLCaps.h"
#include "PictureFiles.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int kW = 420, kH = 330; // more than a quarter of the 800 x 600 window

class KGraphicCopy : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        // Opaque, every texel its own colour, but the last three columns and two rows repeat
        // the edge's: a file picture's texture then holds less than the picture.
        texels = patternPicture(kW, kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const int fromX = std::min(x, kW - 4), fromY = std::min(y, kH - 3);
                std::copy_n(texels.at(fromX, fromY), 4, texels.at(x, y));
                texels.at(x, y)[3] = 255;
            }
        // The reference: the same texels over a transparent row, never opaque, so always drawn
        // (blended, to the same bytes); the draws keep away from that row.
        withRow = texels;
        withRow.rgba.resize(withRow.rgba.size() + size_t(kW) * 4, 0);
        withRow.height = kH + 1;
        small = solidPicture(8, 8, 255, 0, 0, 255);
    }

    // The frame a draw leaves, and the quads it copied, after a small quad queued below it.
    std::vector<Rgba> frame(KGraphicGL& g, const std::function<void(KGraphicGL&)>& draw,
                            long& copied) {
        gl.clear(0.4f, 0.2f, 0.1f, 0.5f);
        auto under = GLTestContext::picture(small.rgba, 8, 8);
        under->blitAlphaRectF(0, 0, 8, 8, 120, 60, false, false);
        const long before = KGraphicGL::copiedQuads();
        draw(g);
        std::vector<Rgba> all = gl.readAll();
        copied = KGraphicGL::copiedQuads() - before;
        return all;
    }

    GLTestContext gl;
    TestPicture texels, withRow, small;
};

// Each case draws one of the pictures and the reference alike and compares the frames.
TEST_F(KGraphicCopy, CopiedRunsLeaveTheBytesDrawingLeaves) {
    TempDir dir;
    KGraphicGL fromFile;
    ASSERT_TRUE(fromFile.loadPicture(dir.write("big.png", encodePNG(texels)).c_str(), true, true,
                                     false, 0, nullptr));
    fromFile.setTextureQuality(false);
    auto array = GLTestContext::picture(texels.rgba, kW, kH);
    auto reference = GLTestContext::picture(withRow.rgba, kW, kH + 1);
    KGraphicGL target;
    ASSERT_TRUE(target.makeRenderTarget(64, 64, false, true));
    enum Picture { File, Array, Array2D };
    struct Case {
        const char* what;
        Picture picture;
        std::function<void(KGraphicGL&)> draw;
        int copied;
        // How the reference is drawn, when not as the picture is.
        std::function<void(KGraphicGL&)> drawReference = nullptr;
    };
    const Case cases[] = {
        {"unblended (its reference blended)", File,
         [](KGraphicGL& g) { g.blitRectF(0, 0, kW, kH, 100, 50, false, false); }, 1,
         [](KGraphicGL& g) { g.blitAlphaRectF(0, 0, kW, kH, 100, 50, false, false); }},
        {"blended over", File,
         [](KGraphicGL& g) { g.blitAlphaRectF(0, 0, kW, kH, 100, 50, false, false); }, 1},
        {"mirrored both ways, a sprite over it", File,
         [&](KGraphicGL& g) {
             g.blitAlphaRectF(0, 0, kW, kH, 300, 200, true, true);
             auto over = GLTestContext::picture(small.rgba, 8, 8);
             over->blitAlphaRectF(0, 0, 8, 8, 310, 210, false, false);
         },
         1},
        {"the inner part", File,
         [](KGraphicGL& g) { g.blitAlphaRectF(2, 2, kW - 1, kH, 0, 0, false, false); }, 1},
        {"filtered, on texel centres", File,
         [](KGraphicGL& g) {
             g.setTextureQuality(true);
             g.blitAlphaRectF(0, 0, kW, kH, 100, 50, false, false);
             g.setTextureQuality(false);
         },
         1},
        {"an array", Array,
         [](KGraphicGL& g) { g.blitAlphaRectF(0, 0, kW, kH, 10, 10, false, true); }, 1},
        {"an array on a two-dimensional texture (drawn)", Array2D,
         [](KGraphicGL& g) { g.blitAlphaRectF(0, 0, 512, 256, 10, 10, true, false); }, 0},
        {"too small to pay", File,
         [](KGraphicGL& g) { g.blitAlphaRectF(0, 0, 100, 100, 10, 10, false, false); }, 0},
        {"faded", File,
         [](KGraphicGL& g) {
             g.blitAlphaRectFxF(0, 0, kW, kH, 100, 50, 0, 1, 0.5f, false, false, 0, 0);
         },
         0},
        {"tinted", File,
         [](KGraphicGL& g) {
             g.setBlitColor(1, 0.5f, 1, 1);
             g.blitAlphaRectF(0, 0, kW, kH, 100, 50, false, false);
             g.setBlitColor(1, 1, 1, 1);
         },
         0},
        {"between pixels", File,
         [](KGraphicGL& g) { g.blitAlphaRectF(0, 0, kW, kH, 100.5f, 50, false, false); }, 0},
        {"partly off the window", File,
         [](KGraphicGL& g) { g.blitAlphaRectF(0, 0, kW, kH, 500, 400, false, false); }, 0},
        {"clipped", File,
         [](KGraphicGL& g) {
             KGraphicGL::flushQueue();
             glEnable(GL_SCISSOR_TEST);
             glScissor(150, 100, 200, 150);
             g.blitAlphaRectF(0, 0, kW, kH, 100, 50, false, false);
             KGraphicGL::flushQueue();
             glDisable(GL_SCISSOR_TEST);
         },
         0},
        {"into a render target", File,
         [&](KGraphicGL& g) {
             target.beginRenderToTarget();
             g.blitAlphaRectF(0, 0, kW, kH, -10, -10, false, false);
             target.endRenderToTarget();
             target.blitAlphaRectF(0, 0, 64, 64, 200, 200, false, false);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A power of two on a two-dimensional texture.
        // The pixels outlive the pictures made from them (an array picture keeps its array).
        TestPicture square, squareWithRow;
        std::unique_ptr<KGraphicGL> array2D, reference2D;
        if (c.picture == Array2D) {
            square = patternPicture(512, 256);
            for (size_t i = 3; i < square.rgba.size(); i += 4)
                square.rgba[i] = 255;
            squareWithRow = square;
            squareWithRow.rgba.resize(square.rgba.size() + 512 * 4, 0);
            KGLCaps::overrideRectangleTextures(false);
            array2D = GLTestContext::picture(square.rgba, 512, 256);
            reference2D = GLTestContext::picture(squareWithRow.rgba, 512, 257);
            KGLCaps::overrideRectangleTextures(std::nullopt);
            ASSERT_EQ(array2D->getTextureTarget(), unsigned(GL_TEXTURE_2D));
        }
        KGraphicGL& g = c.picture == File ? fromFile : c.picture == Array ? *array : *array2D;
        KGraphicGL& r = c.picture == Array2D ? *reference2D : *reference;
        long copied = 0, referenceCopied = 0;
        const std::vector<Rgba> drawn = frame(g, c.draw, copied);
        const std::vector<Rgba> expected =
            frame(r, c.drawReference ? c.drawReference : c.draw, referenceCopied);
        EXPECT_TRUE(drawn == expected);
        // Copies are made only where the rasteriser has few threads.
        EXPECT_EQ(copied, GLTestContext::choices().copies ? c.copied : 0);
        EXPECT_EQ(referenceCopied, 0);
    }
}

} // namespace

// The window's clear waits in the queue: a background copied over all of it makes it needless,
// and the frame is the same as with the clear made first; anything less is drawn over it.
TEST(KGraphicCopyClear, TheWindowsClearIsLeftOutOnlyUnderACopyOfAllItClears) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    constexpr int w = GLTestContext::kWidth, h = GLTestContext::kHeight;
    TestPicture opaque = patternPicture(w, h);
    for (size_t i = 3; i < opaque.rgba.size(); i += 4)
        opaque.rgba[i] = 255;
    auto whole = GLTestContext::picture(opaque.rgba, w, h);
    KDrawChoices copies;
    copies.copies = true;
    KDrawQueue::overrideChoices(copies);
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    auto texel = [&](int x, int y) {
        const unsigned char* t = opaque.at(x, y);
        return Rgba{t[0], t[1], t[2], 255};
    };
    struct Case {
        const char* what;
        std::function<void()> draw; // after the clear
        long dropped;
        Rgba topRight; // the pixel at (w - 1, 0); alpha 0: not checked
    } cases[] = {
        {"the whole window copied", [&] { whole->blitRectF(0, 0, w, h, 0, 0, false, false); }, 1,
         texel(w - 1, 0)},
        {"copied, a column short", [&] { whole->blitRectF(0, 0, w - 1, h, 0, 0, false, false); }, 0,
         blue},
        {"drawn, not copied (faded)",
         [&] { whole->blitAlphaRectFxF(0, 0, w, h, 0, 0, 0, 1, 0.5f, false, false, 0, 0); }, 0,
         Rgba{}},
        {"nothing drawn", [] {}, 0, blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gl.clear(1, 0, 0, 1);
        glClearColor(0, 0, 1, 1);
        const long before = KGraphicGL::droppedClears();
        KGraphicGL::clearWindow(w, h);
        c.draw();
        const std::vector<Rgba> frame = gl.readAll();
        EXPECT_EQ(KGraphicGL::droppedClears() - before, c.dropped);
        EXPECT_EQ(std::count(frame.begin(), frame.end(), red), 0) << "the frame before shows";
        if (c.topRight.a) {
            EXPECT_EQ(frame[size_t(w - 1)], c.topRight);
        }
    }
    KDrawQueue::overrideChoices(std::nullopt);
}
