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
}

} // namespace
