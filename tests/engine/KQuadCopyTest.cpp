// Which rectangles of a texture, copied onto the window, draw a quad texel for pixel.

#include "KQuadCopy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes each rectangle as its source corners, then its window corners, for failure messages.
std::string text(const std::vector<KCopyRect>& rects) {
    std::string out;
    for (const KCopyRect& r : rects)
        out += "[" + std::to_string(r.sx0) + " " + std::to_string(r.sy0) + " " +
               std::to_string(r.sx1) + " " + std::to_string(r.sy1) + " -> " +
               std::to_string(r.dx0) + " " + std::to_string(r.dy0) + " " + std::to_string(r.dx1) +
               " " + std::to_string(r.dy1) + "]";
    return out;
}

// What the copies put on the window pixel (x, y): the texel it shows, or (-1, -1) where none
// does. The reference a quad drawn texel for pixel is held to.
std::pair<int, int> copiedTexel(const std::vector<KCopyRect>& rects, int x, int y) {
    // Later rectangles overwrite earlier ones, so where copies overlap the last one wins, as the
    // blit drawn last would.
    std::pair<int, int> found = {-1, -1};
    for (const KCopyRect& r : rects) {
        // Window corners may come in either order in a mirrored copy; the covered span is
        // half-open, low edge in, high edge out.
        const int xLow = std::min(r.dx0, r.dx1), xHigh = std::max(r.dx0, r.dx1);
        const int yLow = std::min(r.dy0, r.dy1), yHigh = std::max(r.dy0, r.dy1);
        if (x < xLow || x >= xHigh || y < yLow || y >= yHigh)
            continue;
        // The pixel centre taken back to the source, as a nearest blit samples.
        const double s = r.sx0 + (x + 0.5 - r.dx0) * (r.sx1 - r.sx0) / double(r.dx1 - r.dx0);
        const double t = r.sy0 + (y + 0.5 - r.dy0) * (r.sy1 - r.sy0) / double(r.dy1 - r.dy0);
        found = {int(s), int(t)};
    }
    return found;
}

TEST(KQuadCopy, CopiesShowEachPixelTheTexelTheQuadDrawsThere) {
    // Window corners with y up, texel corners from the texture's first row; each case's texels
    // run one a pixel, either way.
    struct Case {
        const char* what;
        float window[8], texel[8];
        int heldW, heldH;
        int blits;
    };
    // Each case gives four (x, y) window corners, four (s, t) texel corners, the texels the
    // texture holds, and how many copies are expected; where the texels run past heldW or heldH,
    // the copies must repeat the last texel held, which takes more than one.
    const Case cases[] = {
        {"upright", {10, 30, 10, 10, 50, 10, 50, 30}, {0, 0, 0, 20, 40, 20, 40, 0}, 64, 64, 1},
        {"a picture's inner part, the island's margin",
         {0, 600, 0, 0, 800, 0, 800, 600},
         {2, 2, 2, 602, 802, 602, 802, 2},
         804,
         604,
         1},
        {"mirrored across",
         {10, 30, 10, 10, 50, 10, 50, 30},
         {40, 0, 40, 20, 0, 20, 0, 0},
         64,
         64,
         1},
        {"mirrored down",
         {10, 10, 10, 30, 50, 30, 50, 10},
         {0, 0, 0, 20, 40, 20, 40, 0},
         64,
         64,
         1},
        {"columns past what the texture holds",
         {0, 0, 0, 8, 16, 8, 16, 0},
         {0, 0, 0, 8, 16, 8, 16, 0},
         12,
         8,
         2},
        {"rows and columns past it, mirrored",
         {0, 0, 0, 8, 16, 8, 16, 0},
         {16, 8, 16, 0, 0, 0, 0, 8},
         12,
         5,
         4},
        {"wholly past it", {0, 0, 0, 4, 4, 4, 4, 0}, {20, 20, 20, 24, 24, 24, 24, 20}, 12, 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<KCopyRect> rects;
        ASSERT_TRUE(KQuadCopy::copies(c.window, c.texel, c.heldW, c.heldH, rects));
        EXPECT_EQ(int(rects.size()), c.blits) << text(rects);
        // The texel of each pixel from the corners: the first and third are opposite.
        const float x0 = c.window[0], y0 = c.window[1], x2 = c.window[4], y2 = c.window[5];
        const float s0 = c.texel[0], t0 = c.texel[1], s2 = c.texel[4], t2 = c.texel[5];
        // +1 where window and texel coordinates grow together, -1 where the quad is mirrored on
        // that axis.
        const int sx = (x2 > x0) == (s2 > s0) ? 1 : -1, sy = (y2 > y0) == (t2 > t0) ? 1 : -1;
        const int xLow = int(std::min(x0, x2)), xHigh = int(std::max(x0, x2));
        const int yLow = int(std::min(y0, y2)), yHigh = int(std::max(y0, y2));
        // The texel coordinate at the quad's low window edge, whichever corner that is.
        const float sAtLow = x0 < x2 ? s0 : s2, tAtLow = y0 < y2 ? t0 : t2;
        int wrong = 0;
        // Scanning one pixel past every side also catches copies that spill outside the quad,
        // where nothing is wanted.
        for (int y = yLow - 1; y <= yHigh; ++y)
            for (int x = xLow - 1; x <= xHigh; ++x) {
                std::pair<int, int> want = {-1, -1};
                if (x >= xLow && x < xHigh && y >= yLow && y < yHigh) {
                    // One texel a pixel from the low edge's, then clamped to the texels held.
                    const int s = int(sAtLow) + (sx > 0 ? x - xLow : -1 - (x - xLow));
                    const int t = int(tAtLow) + (sy > 0 ? y - yLow : -1 - (y - yLow));
                    // Texels past those held show the last one: with heldW 12, texel 15 is wanted
                    // as 11.
                    want = {std::min(s, c.heldW - 1), std::min(t, c.heldH - 1)};
                }
                wrong += copiedTexel(rects, x, y) != want;
            }
        EXPECT_EQ(wrong, 0) << text(rects);
    }
}

TEST(KQuadCopy, QuadsThatAreNotTexelForPixelAreLeftToDrawing) {
    struct Case {
        const char* what;
        float window[8], texel[8];
    };
    const Case cases[] = {
        {"zoomed", {0, 20, 0, 0, 40, 0, 40, 20}, {0, 0, 0, 10, 20, 10, 20, 0}},
        {"turned a quarter", {0, 20, 0, 0, 20, 0, 20, 20}, {0, 0, 20, 0, 20, 20, 0, 20}},
        {"turned a little", {0, 20, 1, 0, 21, 1, 20, 21}, {0, 0, 0, 20, 20, 20, 20, 0}},
        {"between pixels", {0.5f, 20, 0.5f, 0, 20.5f, 0, 20.5f, 20}, {0, 0, 0, 20, 20, 20, 20, 0}},
        {"between texels", {0, 20, 0, 0, 20, 0, 20, 20}, {0.5f, 0, 0.5f, 20, 20.5f, 20, 20.5f, 0}},
        {"corners crossed", {0, 20, 20, 0, 0, 0, 20, 20}, {0, 0, 20, 20, 0, 20, 20, 0}},
        {"empty", {0, 0, 0, 0, 20, 0, 20, 0}, {0, 0, 0, 0, 20, 0, 20, 0}},
        {"texels before the first", {0, 20, 0, 0, 20, 0, 20, 20}, {-4, 0, -4, 20, 16, 20, 16, 0}},
        {"beyond any window", {0, 2e9f, 0, 0, 20, 0, 20, 2e9f}, {0, 0, 0, 2e9f, 20, 2e9f, 20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled beforehand, so the check below shows that a refusal also empties the list.
        std::vector<KCopyRect> rects = {{1, 2, 3, 4, 5, 6, 7, 8}};
        EXPECT_FALSE(KQuadCopy::copies(c.window, c.texel, 64, 64, rects));
        EXPECT_TRUE(rects.empty());
    }
    const float window[8] = {0, 20, 0, 0, 20, 0, 20, 20}, texel[8] = {0, 0, 0, 20, 20, 20, 20, 0};
    std::vector<KCopyRect> rects;
    // A texture holding no columns yields no copies either.
    EXPECT_FALSE(KQuadCopy::copies(window, texel, 0, 64, rects)) << "a texture holding nothing";
}

} // namespace

// Whether copies leave no pixel of an area uncovered: the window's clear waits on it.
TEST(KQuadCopy, CopiesCoverAnAreaOnlyWhenNoPixelOfItIsLeft) {
    // Only the window rectangle counts for cover; the source corners are the same in every case.
    auto rect = [](int x0, int y0, int x1, int y1) {
        return KCopyRect{0, 0, 1, 1, x0, y0, x1, y1};
    };
    struct Case {
        const char* what;
        std::vector<KCopyRect> copies;
        bool covers; // [0, 8) x [0, 6)
    } cases[] = {
        {"one copy, exactly", {rect(0, 0, 8, 6)}, true},
        {"one copy, larger", {rect(-3, -1, 10, 9)}, true},
        {"mirrored both ways", {rect(8, 6, 0, 0)}, true},
        {"two halves", {rect(0, 0, 4, 6), rect(4, 0, 8, 6)}, true},
        {"four overlapping quarters",
         {rect(0, 0, 5, 4), rect(3, 0, 8, 4), rect(0, 2, 5, 6), rect(4, 3, 8, 6)},
         true},
        {"a column short", {rect(0, 0, 7, 6)}, false},
        {"a row short at the top", {rect(0, 0, 8, 5)}, false},
        {"a pixel-wide gap between halves", {rect(0, 0, 4, 6), rect(5, 0, 8, 6)}, false},
        {"a hole where four meet", {rect(0, 0, 4, 3), rect(4, 0, 8, 3), rect(0, 3, 4, 6)}, false},
        {"none", {}, false},
        {"empty copies", {rect(0, 0, 0, 6), rect(0, 0, 8, 0)}, false},
        {"all outside", {rect(8, 0, 16, 6)}, false},
    };
    // Each case asks whether its copies leave no pixel of 8 x 6 uncovered, counting from the
    // origin.
    for (const Case& c : cases)
        EXPECT_EQ(KQuadCopy::cover(c.copies, 8, 6), c.covers) << c.what;
}
