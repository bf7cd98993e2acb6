#include "KGameArea.h"

#include <gtest/gtest.h>

namespace {
struct ViewportCase {
    int width, height; // the drawable
    bool fixedAspect;
    KRect viewport;
};

struct PointCase {
    int drawableWidth, drawableHeight, windowWidth, windowHeight;
    bool fixedAspect;
    long x, y;   // a window point
    long gx, gy; // the game pixel under it
};
} // namespace

TEST(GameViewport, PictureFillsTheDrawableOrKeepsItsAspectOnWideOnes) {
    const ViewportCase cases[] = {
        {800, 600, false, {0, 0, 800, 600}},    // as asked
        {800, 600, true, {0, 0, 800, 600}},     // not taller than the game: 1:1
        {1024, 768, true, {0, 0, 1024, 768}},   // the game's aspect: no bars
        {1016, 744, false, {0, 0, 1016, 744}},  // stretched without the fixed aspect
        {1016, 744, true, {12, 0, 992, 744}},   // bars of 12 on each side
        {1440, 900, true, {120, 0, 1200, 900}}, // the widescreen rule's own example
        {1280, 800, true, {107, 0, 1066, 800}}, // the width floored
        {2560, 1024, true, {0, 0, 2560, 1024}}, // 2:1 or wider is not widescreen
        {1600, 1200, true, {0, 0, 1600, 1200}}, // a scale factor of 2
        {640, 480, true, {0, 0, 640, 480}},     // smaller than the game: shrunk whole
        {800, 900, true, {0, 0, 800, 900}},     // narrower than the game: stretched
    };
    for (const ViewportCase& c : cases)
        EXPECT_EQ(GameViewport(c.width, c.height, 800, 600, c.fixedAspect), c.viewport)
            << c.width << "x" << c.height << (c.fixedAspect ? " fixed" : "");
}

TEST(GameArea, WindowPointsMapToTheGamePixelDrawnUnderThem) {
    const PointCase cases[] = {
        {800, 600, 800, 600, false, 0, 0, 0, 0},
        {800, 600, 800, 600, false, 799, 599, 799, 599},
        {800, 600, 800, 600, false, -1, 600, -1, 600},     // beyond the window
        {1016, 744, 1016, 744, false, 508, 372, 400, 300}, // stretched
        {1016, 744, 1016, 744, true, 11, 0, -1, 0},        // on the left bar
        {1016, 744, 1016, 744, true, 12, 743, 0, 599},
        {1016, 744, 1016, 744, true, 1003, 0, 799, 0},
        {1016, 744, 1016, 744, true, 1004, 0, 800, 0}, // on the right bar
        {1440, 900, 1440, 900, true, 720, 450, 400, 300},
        {1600, 1200, 800, 600, false, 400, 300, 400, 300}, // a scale factor of 2
        {1600, 1200, 800, 600, false, 799, 599, 799, 599},
        {1440, 900, 720, 450, true, 60, 0, 0, 0},        // bars in pointer units
        {1440, 900, 720, 450, true, 659, 449, 798, 598}, // units coarser than pixels
    };
    for (const PointCase& c : cases) {
        const KRect viewport =
            GameViewport(c.drawableWidth, c.drawableHeight, 800, 600, c.fixedAspect);
        const KGameArea area = KGameArea::OnWindow(viewport, 800, 600, c.drawableWidth,
                                                   c.drawableHeight, c.windowWidth, c.windowHeight);
        EXPECT_EQ(area.ToGameX(c.x), c.gx)
            << c.drawableWidth << "x" << c.drawableHeight << " " << c.x;
        EXPECT_EQ(area.ToGameY(c.y), c.gy)
            << c.drawableWidth << "x" << c.drawableHeight << " " << c.y;
        // Back to the window, a game pixel lands on a point that maps to it again (where the
        // window has a point for every game pixel).
        if (c.gx >= 0 && c.gx < 800 && c.gy >= 0 && c.gy < 600 && area.width >= 800) {
            EXPECT_EQ(area.ToGameX(area.ToWindowX(c.gx)), c.gx);
            EXPECT_EQ(area.ToGameY(area.ToWindowY(c.gy)), c.gy);
        }
    }
}

TEST(GameArea, ViewportRowsCountFromTheBottomAndAnEmptyAreaLeavesPointsAlone) {
    // A viewport 100 pixels above the drawable's bottom edge starts 100 rows from its top.
    const KGameArea area =
        KGameArea::OnWindow(KRect{0, 100, 800, 600}, 800, 600, 800, 800, 800, 800);
    EXPECT_EQ(area.top, 100);
    EXPECT_EQ(area.ToGameY(100), 0);
    const KGameArea none;
    EXPECT_EQ(none.ToGameX(123), 123);
    EXPECT_EQ(none.ToWindowY(-7), -7);
}
