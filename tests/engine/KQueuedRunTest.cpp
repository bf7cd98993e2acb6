// The draw queue's rectangles: which pixels a quad can touch, and the one rule for when two
// rectangles share a pixel.

#include "KQueuedRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

std::ostream& operator<<(std::ostream& out, const KGridRect& r) {
    return out << "[" << r.x1 << ", " << r.x2 << ") x [" << r.y1 << ", " << r.y2 << ")";
}

namespace {

// Some pixel lies in both, tried pixel by pixel over the rectangles' span.
bool sharePixel(const KGridRect& a, const KGridRect& b) {
    for (int y = std::min(a.y1, b.y1); y < std::max(a.y2, b.y2); ++y)
        for (int x = std::min(a.x1, b.x1); x < std::max(a.x2, b.x2); ++x)
            if (x >= a.x1 && x < a.x2 && y >= a.y1 && y < a.y2 && x >= b.x1 && x < b.x2 &&
                y >= b.y1 && y < b.y2)
                return true;
    return false;
}

} // namespace

// Each pair is tried both ways round; where both are small, against the pixels themselves.
TEST(KGridRect, RectanglesOverlapWhenAPixelLiesInBoth) {
    const KGridRect box{10, 10, 20, 20};
    struct Case {
        const char* what;
        KGridRect other;
        bool overlaps;
    };
    const Case cases[] = {
        {"the same", box, true},
        {"partly, over a corner", {15, 15, 25, 25}, true},
        {"partly, across one side", {5, 12, 12, 18}, true},
        {"one pixel in common", {19, 19, 30, 30}, true},
        {"inside it", {12, 12, 14, 14}, true},
        {"holding it", {0, 0, 100, 100}, true},
        {"everything", KGridRect::everything(), true},
        {"touching its right edge", {20, 10, 30, 20}, false},
        {"touching its bottom edge", {10, 20, 20, 30}, false},
        {"touching its left edge", {0, 10, 10, 20}, false},
        {"touching a corner only", {20, 20, 30, 30}, false},
        {"apart", {40, 40, 50, 50}, false},
        {"apart in x alone", {30, 10, 40, 20}, false},
        {"empty inside it, no width", {15, 12, 15, 18}, false},
        {"empty inside it, no height", {12, 15, 18, 15}, false},
        {"empty, reversed corners across it", {18, 18, 12, 12}, false},
        {"empty at its corner", {10, 10, 10, 10}, false},
        {"empty, all zero", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(box.overlaps(c.other), c.overlaps) << c.other;
        EXPECT_EQ(c.other.overlaps(box), c.overlaps) << c.other;
        if (c.other.area() <= 100 * 100) {
            EXPECT_EQ(sharePixel(box, c.other), c.overlaps) << c.other;
        }
    }
    // An empty rectangle overlaps nothing, not even itself or everything.
    for (const KGridRect& empty : {KGridRect{}, KGridRect{15, 12, 15, 18}, KGridRect{5, 5, 1, 9}}) {
        SCOPED_TRACE(testing::Message() << empty);
        EXPECT_TRUE(empty.empty());
        EXPECT_EQ(empty.area(), 0);
        EXPECT_FALSE(empty.overlaps(empty));
        EXPECT_FALSE(empty.overlaps(KGridRect::everything()));
        EXPECT_FALSE(KGridRect::everything().overlaps(empty));
    }
}

// Corners in a blit's order (top left, bottom left, bottom right, top right), or any other: the
// pixels between the lowest and highest of each axis, floor to ceiling. Corners that say nothing
// of where the quad lies give everything, which overlaps any quad with a pixel.
TEST(KGridRect, AQuadsBoundsHoldEveryPixelItCanTouch) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float xy[8];
        KGridRect bounds;
    };
    const Case cases[] = {
        {"upright on whole pixels", {10, 50, 10, 20, 40, 20, 40, 50}, {10, 20, 40, 50}},
        {"between pixels",
         {10.5f, 50.25f, 10.5f, 19.75f, 40.1f, 19.75f, 40.1f, 50.25f},
         {10, 19, 41, 51}},
        {"turned", {0, 10, 10, 0, 20, 10, 10, 20}, {0, 0, 20, 20}},
        {"below the origin", {-7.5f, -3, -7.5f, -9, -1.5f, -9, -1.5f, -3}, {-8, -9, -1, -3}},
        {"no width", {10, 50, 10, 20, 10, 20, 10, 50}, {10, 20, 10, 50}},
        {"a corner far outside any screen",
         {0, 0, 0, 10, 2e6f, 10, 2e6f, 0},
         KGridRect::everything()},
        {"far below", {0, -3e7f, 0, 10, 10, 10, 10, -3e7f}, KGridRect::everything()},
        {"a corner at infinity", {0, 0, 0, 10, inf, 10, 10, 0}, KGridRect::everything()},
        {"the first corner no number", {nan, 0, 0, 10, 10, 10, 10, 0}, KGridRect::everything()},
        {"a later corner no number", {0, 0, 0, 10, 10, nan, 10, 0}, KGridRect::everything()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KGridRect::around(c.xy), c.bounds);
    }
    EXPECT_TRUE(KGridRect::around(cases[4].xy).empty());
    // Everything's area is counted without overflow.
    EXPECT_EQ(KGridRect::everything().area(), (2L * KGridRect::kFar) * (2L * KGridRect::kFar));
}
