// Which texels a quad reads, and when its blending can be left out without changing a byte.

#include "KOpaqueQuad.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Prints a rectangle as the half-open ranges [x1, x2) x [y1, y2), so a failing case shows the
// rectangle that was found.
std::string text(const KGridRect& r) {
    return "[" + std::to_string(r.x1) + ", " + std::to_string(r.x2) + ") x [" +
           std::to_string(r.y1) + ", " + std::to_string(r.y2) + ")";
}

// Corners in a blit's order: top left, bottom left, bottom right, top right.
TEST(KOpaqueQuad, TexelsReadTakeEveryTexelAPixelCanSample) {
    // The texture's width and height are passed only for clamped cases. A null size stands for
    // repeating, where the texels read may lie past the edges, as the "repeating" case's [-1, 65)
    // shows.
    const float size[2] = {64, 48};
    // Each case gives four corners as x, y pairs in texel units, the sampling mode, and the
    // expected half-open rectangle of texels read.
    struct Case {
        const char* what;
        float texel[8];
        bool linear, clamped;
        KGridRect read;
    };
    // A worked case, "between texels". Nearest sampling covers x 10.3 to 30.2, which is texels 10
    // to 30, so [10, 31). Filtered, 10.3 - 0.5 = 9.8 blends texels 9 and 10, and 5.5 - 0.5 = 5.0
    // lies on an edge, so both 4 and 5 are taken. That gives {9, 4, 31, 22}.
    const Case cases[] = {
        // A coordinate on a texel's edge may round to either side: both texels are taken.
        {"upright, nearest", {2, 2, 2, 40, 60, 40, 60, 2}, false, true, {1, 1, 61, 41}},
        {"upright, filtered", {2, 2, 2, 40, 60, 40, 60, 2}, true, true, {1, 1, 61, 41}},
        {"mirrored", {60, 40, 60, 2, 2, 2, 2, 40}, false, true, {1, 1, 61, 41}},
        {"between texels",
         {10.3f, 5.5f, 10.3f, 20.7f, 30.2f, 20.7f, 30.2f, 5.5f},
         false,
         true,
         {10, 5, 31, 21}},
        {"between texels, filtered",
         {10.3f, 5.5f, 10.3f, 20.7f, 30.2f, 20.7f, 30.2f, 5.5f},
         true,
         true,
         {9, 4, 31, 22}},
        {"rounding just below a texel's edge taken",
         {4, 4, 4, 9.999f, 9.999f, 9.999f, 9.999f, 4},
         false,
         true,
         {3, 3, 11, 11}},
        {"turned: the corners' extent",
         {32, 0, 0, 24, 32, 48, 64, 24},
         false,
         true,
         {0, 0, 64, 48}},
        {"filtered at the edges, clamped",
         {0, 0, 0, 48, 64, 48, 64, 0},
         true,
         true,
         {0, 0, 64, 48}},
        {"filtered at the edges, repeating",
         {0, 0, 0, 48, 64, 48, 64, 0},
         true,
         false,
         {-1, -1, 65, 49}},
        {"past the texture, clamped to its edge",
         {70, 50, 70, 60, 80, 60, 80, 50},
         false,
         true,
         {63, 47, 64, 48}},
        {"far outside any texture", {0, 0, 0, 1e9f, 1e9f, 1e9f, 1e9f, 0}, false, true, {}},
    };
    // A clamped case hands over the size; any other case passes null.
    for (const Case& c : cases) {
        const KGridRect read =
            KOpaqueQuad::texelsRead(c.texel, c.linear, c.clamped ? size : nullptr);
        EXPECT_EQ(read, c.read) << c.what << ": " << text(read);
    }
}

// Only texels whose centres lie between the corners count. Corners at 2 and 60 take centres 2.5 to
// 59.5, so [2, 60). Corners 5 to 6 take just texel 5.
TEST(KOpaqueQuad, TexelsOnCentresAreThoseBetweenTheCorners) {
    struct Case {
        const char* what;
        float texel[8];
        KGridRect read;
    };
    // Corners from 1e9 upward give the empty rectangle, as in texelsRead.
    const Case cases[] = {
        {"moved", {2, 2, 2, 40, 60, 40, 60, 2}, {2, 2, 60, 40}},
        {"mirrored both ways", {60, 40, 60, 2, 2, 2, 2, 40}, {2, 2, 60, 40}},
        {"one texel", {5, 7, 5, 8, 6, 8, 6, 7}, {5, 7, 6, 8}},
        {"far outside any texture", {0, 0, 0, 1e9f, 1e9f, 1e9f, 1e9f, 0}, {}},
    };
    for (const Case& c : cases) {
        const KGridRect read = KOpaqueQuad::texelsOnCentres(c.texel);
        EXPECT_EQ(read, c.read) << c.what << ": " << text(read);
    }
}

TEST(KOpaqueQuad, OnlyBlendingThatKeepsNothingOfTheScreenPaintsOver) {
    struct Case {
        const char* what;
        unsigned source, destination;
        float alpha;
        bool opaqueTexels, paintsOver;
    };
    const Case cases[] = {
        {"one, zero: whatever the texels", GL_ONE, GL_ZERO, 0.5f, false, true},
        {"the usual blend, opaque", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 1, true, true},
        {"the usual blend, faded", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 0.999f, true, false},
        {"the usual blend, texels not all opaque", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 1, false,
         false},
        {"premultiplied, opaque", GL_ONE, GL_ONE_MINUS_SRC_ALPHA, 1, true, true},
        {"premultiplied, faded", GL_ONE, GL_ONE_MINUS_SRC_ALPHA, 0.5f, true, false},
        {"additive adds to the screen", GL_SRC_ALPHA, GL_ONE, 1, true, false},
        {"multiplying reads the screen", GL_DST_COLOR, GL_ZERO, 1, true, false},
        {"keeping the screen", GL_ZERO, GL_ONE, 1, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KOpaqueQuad::paintsOver(c.source, c.destination, c.alpha, c.opaqueTexels),
                  c.paintsOver)
            << c.what;
}

} // namespace
