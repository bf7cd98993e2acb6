// Quads hidden by later ones: the rectangles left of a quad, and the opaque texels that make a
// quad hide what lies below it.

#include "KCoverCull.h"
#include "KOpaqueMask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

std::ostream& operator<<(std::ostream& out, const KCullRect& r) {
    return out << "[" << r.x1 << ", " << r.y1 << ")-[" << r.x2 << ", " << r.y2 << ")";
}

namespace {

// Each pixel of area in exactly one of the pieces, or in none.
std::vector<int> coverage(const std::vector<KCullRect>& pieces, const KCullRect& area) {
    std::vector<int> count(size_t(area.area()), 0);
    for (const KCullRect& p : pieces)
        for (int y = p.y1; y < p.y2; ++y)
            for (int x = p.x1; x < p.x2; ++x)
                if (area.contains({x, y, x + 1, y + 1}))
                    ++count[size_t((y - area.y1) * (area.x2 - area.x1) + (x - area.x1))];
    return count;
}

// The pieces are inside the whole, never overlap, and hold exactly its pixels outside the
// holes.
TEST(KCoverCull, SubtractLeavesExactlyThePixelsOutsideTheHoles) {
    const KCullRect whole{0, 0, 20, 16};
    struct Case {
        const char* what;
        std::vector<KCullRect> holes;
        size_t atMostPieces;
    };
    const Case cases[] = {
        {"no hole", {}, 1},
        {"a hole outside", {{30, 0, 40, 10}}, 1},
        {"a hole over all of it", {{-5, -5, 25, 25}}, 0},
        {"a hole in the middle", {{5, 4, 15, 12}}, 4},
        {"a band across", {{-1, 6, 21, 10}}, 2},
        {"a corner", {{10, 8, 30, 30}}, 2},
        {"overlapping holes", {{2, 2, 12, 12}, {8, 8, 18, 14}, {0, 0, 3, 3}}, 12},
        {"holes touching edge to edge", {{0, 0, 10, 16}, {10, 0, 20, 16}}, 0},
        {"an empty hole", {{5, 5, 5, 9}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<KCullRect> pieces = KCoverCull::subtract(whole, c.holes);
        EXPECT_LE(pieces.size(), c.atMostPieces);
        const std::vector<int> count = coverage(pieces, whole);
        for (int y = whole.y1; y < whole.y2; ++y)
            for (int x = whole.x1; x < whole.x2; ++x) {
                const KCullRect pixel{x, y, x + 1, y + 1};
                const bool hidden =
                    std::any_of(c.holes.begin(), c.holes.end(),
                                [&](const KCullRect& h) { return h.contains(pixel); });
                ASSERT_EQ(count[size_t(y * whole.x2 + x)], hidden ? 0 : 1) << x << ", " << y;
            }
        for (const KCullRect& p : pieces)
            EXPECT_TRUE(whole.contains(p) && !p.empty()) << p;
    }
}

// Only covers of quads drawn later count; a quad is hidden whole only inside one cover; a quad
// that may not be cut is drawn whole when partly covered; small covers hide but do not cut.
TEST(KCoverCull, VisibleTakesOnlyLaterCovers) {
    const KCullRect screen{0, 0, 100, 100};
    const KCullRect panel{0, 0, 100, 40};
    struct Case {
        const char* what;
        std::vector<KCullQuad> quads;
        std::vector<std::vector<KCullRect>> left;
    };
    const Case cases[] = {
        {"a panel over the background: the background is cut",
         {{screen, true, screen}, {panel, false, panel}},
         {{{0, 40, 100, 100}}, {panel}}},
        {"the panel drawn first hides nothing",
         {{panel, false, panel}, {screen, true, {}}},
         {{panel}, {screen}}},
        {"a quad that may not be cut stays whole",
         {{screen, false, screen}, {panel, false, panel}},
         {{screen}, {panel}}},
        {"a quad inside a later cover is left out, cut or not",
         {{{10, 10, 20, 20}, false, {}}, {{30, 5, 35, 9}, true, {}}, {panel, false, panel}},
         {{}, {}, {panel}}},
        {"a quad just past the cover's edge stays",
         {{{10, 30, 20, 41}, false, {}}, {panel, false, panel}},
         {{{10, 30, 20, 41}}, {panel}}},
        {"hidden by two covers together but by neither alone: whole when not cuttable",
         {{{10, 10, 30, 30}, false, {}},
          {{0, 0, 20, 40}, false, {0, 0, 20, 40}},
          {{20, 0, 40, 40}, false, {20, 0, 40, 40}}},
         {{{10, 10, 30, 30}}, {{0, 0, 20, 40}}, {{20, 0, 40, 40}}}},
        {"a small cover hides a quad within it but does not cut the background",
         {{screen, true, {}},
          {{50, 50, 52, 52}, false, {}},
          {{48, 48, 58, 58}, false, {48, 48, 58, 58}}},
         {{screen}, {}, {{48, 48, 58, 58}}}},
        {"a quad without pixels is left out", {{{5, 5, 5, 9}, true, {}}}, {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KCoverCull::visible(c.quads), c.left);
    }
}

// A background under many buildings is cut by the largest covers only, and what is left is
// still everything outside them.
TEST(KCoverCull, ManyCoversCutByTheLargest) {
    const KCullRect screen{0, 0, 800, 600};
    std::vector<KCullQuad> quads = {{screen, true, {}}};
    for (int i = 0; i < 40; ++i) {
        const KCullRect r{i * 20, (i % 5) * 100, i * 20 + 10 + i % 7, (i % 5) * 100 + 40 + i};
        quads.push_back({r, false, r});
    }
    const std::vector<std::vector<KCullRect>> left = KCoverCull::visible(quads, 64, 8);
    std::vector<KCullRect> largest;
    for (size_t i = 1; i < quads.size(); ++i)
        largest.push_back(quads[i].cover);
    std::sort(largest.begin(), largest.end(),
              [](const KCullRect& a, const KCullRect& b) { return a.area() > b.area(); });
    largest.resize(8);
    const std::vector<int> count = coverage(left[0], screen);
    long drawn = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const KCullRect pixel{x, y, x + 1, y + 1};
            const bool cut = std::any_of(largest.begin(), largest.end(),
                                         [&](const KCullRect& h) { return h.contains(pixel); });
            ASSERT_EQ(count[size_t(y * 800 + x)], cut ? 0 : 1) << x << ", " << y;
            drawn += count[size_t(y * 800 + x)];
        }
    EXPECT_LT(drawn, screen.area());
}

// Opaque means alpha 255 on every texel of the rectangle, which must lie inside the picture.
TEST(KOpaqueMask, OpaqueOnlyWhenEveryTexelIs) {
    // 70 x 3 texels (two 64-bit words a row): opaque but for alpha 254 at (65, 1) and 0 at
    // (3, 2).
    const int w = 70, h = 3;
    std::vector<unsigned char> rgba(size_t(w * h) * 4, 255);
    rgba[size_t((1 * w + 65) * 4 + 3)] = 254;
    rgba[size_t((2 * w + 3) * 4 + 3)] = 0;
    const KOpaqueMask mask(rgba.data(), w, h, w);
    struct Case {
        long x1, y1, x2, y2;
        bool opaque;
    };
    for (const Case& c :
         {Case{0, 0, 70, 1, true}, Case{0, 0, 70, 2, false}, Case{66, 0, 70, 3, true},
          Case{60, 1, 66, 2, false}, Case{60, 1, 65, 2, true}, Case{4, 0, 70, 3, false},
          Case{4, 2, 64, 3, true}, Case{0, 2, 4, 3, false}, Case{0, 0, 71, 1, false},
          Case{-1, 0, 5, 1, false}, Case{5, 0, 5, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.x1 << ", " << c.y1 << " - " << c.x2 << ", " << c.y2);
        EXPECT_EQ(mask.opaque(c.x1, c.y1, c.x2, c.y2), c.opaque);
    }
    EXPECT_FALSE(KOpaqueMask().opaque(0, 0, 1, 1));

    // The same picture marked in bands of two rows (the last band past its end) and in one
    // band with a wider stride: the same answers.
    KOpaqueMask banded(w, h);
    EXPECT_FALSE(banded.opaque(0, 0, 1, 1));
    for (long first = 0; first < h; first += 2)
        banded.markRows(rgba.data() + size_t(first * w) * 4, first, 2, w);
    EXPECT_TRUE(banded.opaque(0, 0, 1, 1));
    std::vector<unsigned char> wide(size_t((w + 5) * h) * 4, 0);
    for (int y = 0; y < h; ++y)
        std::copy_n(rgba.data() + size_t(y * w) * 4, size_t(w) * 4,
                    wide.data() + size_t(y * (w + 5)) * 4);
    KOpaqueMask strided(w, h);
    strided.markRows(wide.data(), 0, h, w + 5);
    for (long y1 = 0; y1 < h; ++y1)
        for (long x1 = 0; x1 < w; x1 += 3)
            for (long x2 = x1 + 1; x2 <= w; x2 += 7) {
                EXPECT_EQ(banded.opaque(x1, y1, x2, h), mask.opaque(x1, y1, x2, h));
                EXPECT_EQ(strided.opaque(x1, y1, x2, h), mask.opaque(x1, y1, x2, h));
            }
}

// The largest opaque rectangle inside a rectangle: opaque all over, inside the asked rectangle
// and the picture, and as large as any found by trying every rectangle, on masks of blobs.
TEST(KOpaqueMask, LargestOpaqueIsOpaqueAndNoneIsLarger) {
    const int w = 23, h = 17;
    unsigned seed = 7;
    for (int trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE(trial);
        // Opaque blocks of random places and sizes, more of them in later trials.
        std::vector<unsigned char> rgba(size_t(w * h) * 4, 0);
        for (int b = 0; b < trial + 1; ++b) {
            seed = seed * 1103515245u + 12345u;
            const int x = int(seed >> 8) % w, y = int(seed >> 16) % h;
            const int bw = 1 + int(seed >> 4) % 12, bh = 1 + int(seed >> 20) % 9;
            for (int yy = y; yy < std::min(h, y + bh); ++yy)
                for (int xx = x; xx < std::min(w, x + bw); ++xx)
                    rgba[size_t((yy * w + xx) * 4 + 3)] = 255;
        }
        const KOpaqueMask mask(rgba.data(), w, h, w);
        for (const KCullRect& within :
             {KCullRect{0, 0, w, h}, KCullRect{3, 2, 19, 15}, KCullRect{-4, -4, 9, 30}}) {
            const KCullRect found = mask.largestOpaque(within.x1, within.y1, within.x2, within.y2);
            const KCullRect inside{std::max(within.x1, 0), std::max(within.y1, 0),
                                   std::min(within.x2, w), std::min(within.y2, h)};
            long best = 0;
            for (int y1 = inside.y1; y1 < inside.y2; ++y1)
                for (int x1 = inside.x1; x1 < inside.x2; ++x1)
                    for (int y2 = y1 + 1; y2 <= inside.y2; ++y2)
                        for (int x2 = x1 + 1; x2 <= inside.x2; ++x2)
                            if (long(x2 - x1) * (y2 - y1) > best && mask.opaque(x1, y1, x2, y2))
                                best = long(x2 - x1) * (y2 - y1);
            EXPECT_EQ(found.area(), best) << found;
            if (best > 0) {
                EXPECT_TRUE(inside.contains(found)) << found;
                EXPECT_TRUE(mask.opaque(found.x1, found.y1, found.x2, found.y2)) << found;
            }
        }
    }
    EXPECT_TRUE(KOpaqueMask().largestOpaque(0, 0, 5, 5).empty());
}

} // namespace
