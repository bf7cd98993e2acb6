/*
 * Checks how the OpenGL game window fits an 800x600 game onto a desktop through a fake platform,
 * first by calling WidescreenRule alone over a table of desktop sizes, then through whole windows
 * whose viewport, pointer mapping, pointer warps and log lines are compared. The FullScreen
 * fixture gives the fake platform a 1440x900 desktop and turns fixed aspect on before each test
 * creates its window. move and resized queue fake platform events and have the window process them
 * at once, so KInput reads the result straight after. logged runs a call with a fresh log file and
 * returns exactly the lines it wrote.
 */
#include "KInput.h"
#include "KPlatformFake.h"
#include "KWindowGL.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "ZADA.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <sstream>

namespace {
// One desktop and what WidescreenRule should give an 800x600 game on it; x, width and height are
// checked only when widescreen is true, and y is always expected to be 0.
struct WidescreenCase {
    int desktopWidth, desktopHeight;
    bool widescreen;
    int x, width, height; // the scaled rectangle (fixed aspect, full screen)
};

class Widescreen : public ::testing::TestWithParam<WidescreenCase> {};

// Reads the current OpenGL viewport as x, y, width, height, so it needs the context the window
// creates.
std::array<int, 4> viewport() {
    std::array<int, 4> v{};
    glGetIntegerv(GL_VIEWPORT, v.data());
    return v;
}

// The log lines written while f runs, without their time stamps.
template <class F> std::vector<std::string> logged(F f) {
    // The log goes to a file in a temporary directory, so each call starts from an empty log.
    TempDir dir;
    std::string path = dir.file("engine.log");
    StartTestLog(path, "Velmarra", "1");
    f();
    // The log is closed before it is read so that the file holds everything f wrote.
    ZADA::closeLogFile();
    std::vector<std::string> out;
    std::istringstream in(TempDir::read(path));
    // Each line loses its first ten characters, the time stamp, so the expected lines can be
    // compared exactly.
    for (std::string line; std::getline(in, line);)
        out.push_back(line.substr(10));
    // Drop "Begin" and "Exit".
    return std::vector<std::string>(out.begin() + 1, out.end() - 1);
}

class FullScreen : public ::testing::Test {
protected:
    // A 1440x900 desktop is widescreen for the game (see the table below), and fixed aspect is on,
    // so full screen here means bars on both sides.
    void SetUp() override {
        p->desktopWidth = 1440;
        p->desktopHeight = 900;
        // A rate of 0 turns pacing off, so presenting never sleeps in these tests.
        window.setMaxFrameRate(0);
        window.setFixedAspectRatio(true);
    }
    // x and y are desktop (or drawable) pixels; processing straight away makes KInput hold the
    // mapped game position before the next check.
    void move(int x, int y) {
        p->queueMouse(KPlatformEventKind::MouseMove, x, y);
        window.processEvents();
    }
    // The desktop says the window's size has changed.
    void resized() {
        // The event carries no size; the window has to read the new drawable size from the
        // platform, which is why tests set drawableWidth and drawableHeight before calling this.
        KPlatformEvent event;
        event.kind = KPlatformEventKind::Resized;
        p->queue(event);
        window.processEvents();
    }
    // Declared before window, so the fake platform is constructed first and destroyed last,
    // outliving the window that uses it.
    ScopedFakePlatform p;
    KWindowGL window;
};
} // namespace

// The two last arguments are fixed aspect and windowed: (true, false) is full screen with fixed
// aspect, the only combination that scales, so scale must match widescreen.
TEST_P(Widescreen, RuleOnAnEightHundredBySixHundredGame) {
    const WidescreenCase& c = GetParam();
    KWidescreen r = WidescreenRule(c.desktopWidth, c.desktopHeight, 800, 600, true, false);
    EXPECT_EQ(r.widescreen, c.widescreen);
    EXPECT_EQ(r.scale, c.widescreen);
    if (c.widescreen) {
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, 0);
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
    }
    // Windowed, or without the fixed aspect ratio, nothing is scaled.
    EXPECT_FALSE(WidescreenRule(c.desktopWidth, c.desktopHeight, 800, 600, true, true).scale);
    EXPECT_FALSE(WidescreenRule(c.desktopWidth, c.desktopHeight, 800, 600, false, false).scale);
}

// For 1440x900 the game keeps the desktop height 900, its width is 900 * 4 / 3 = 1200 and it is
// centred at (1440 - 1200) / 2 = 120; for 1280x800 the width 1066.67 truncates to 1066 and x to
// 107. 2048x1280 has the shape of 1920x1200 yet is not widescreen, so the rule is not shape alone.
INSTANTIATE_TEST_SUITE_P(Desktops, Widescreen,
                         ::testing::Values(WidescreenCase{1440, 900, true, 120, 1200, 900},
                                           WidescreenCase{1600, 1200, false, 0, 0, 0},
                                           WidescreenCase{1920, 1080, true, 240, 1440, 1080},
                                           WidescreenCase{1280, 800, true, 107, 1066, 800},
                                           WidescreenCase{2560, 1024, false, 0, 0, 0},
                                           WidescreenCase{2048, 1280, false, 0, 0, 0},
                                           WidescreenCase{1024, 768, false, 0, 0, 0},
                                           WidescreenCase{1920, 1200, true, 160, 1600, 1200},
                                           WidescreenCase{1280, 600, false, 0, 0, 0}));

TEST_F(FullScreen, WidescreenDesktopScalesTheGameCentredAndLogsIt) {
    // The window is created inside logged so its start-up lines are what gets compared.
    std::vector<std::string> lines =
        logged([&] { ASSERT_TRUE(window.createGameWindow(800, 600, 32, false, "Velmarra")); });
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "OpenGL: Desktop is 1440x900",
                         "OpenGL: Widescreen detected",
                         "OpenGL: Enabling aspect correction, game window resized to 1200x900",
                         "OpenGL: Set screen mode to 1440x900x32",
                     }));
    // The viewport is set by setWorldView, so it is read after that call; 120, 0, 1200, 900 is the
    // rectangle from the table's first row.
    window.setWorldView(0, 0, 0, 1, false);
    EXPECT_EQ(viewport(), (std::array<int, 4>{120, 0, 1200, 900}));
    EXPECT_TRUE(p->fullScreen);
    // In full screen the window reports no handle.
    EXPECT_EQ(window.getWindowHandle(), nullptr);
    EXPECT_TRUE(window.hasFocus());
    EXPECT_EQ(p->swaps, 2); // both buffers start black
    float clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    // The clear colour is opaque.
    EXPECT_EQ(clear[3], 1.0f);
}

// The game is scaled by 1200 / 800 = 1.5 and shifted 120 right: (720, 450) gives ((720 - 120) /
// 1.5, 450 / 1.5) = (400, 300), and (1320, 10) gives (800, 6.67), truncated to 800, 6, one past
// the last game column.
TEST_F(FullScreen, MouseIsInGamePixelsAndKeptOffTheBars) {
    ASSERT_TRUE(window.createGameWindow(800, 600, 32, false, "Velmarra"));
    struct Case {
        int x, y;    // desktop pixels
        long gx, gy; // game pixels
    } cases[] = {{120, 0, 0, 0}, {720, 450, 400, 300}, {1319, 899, 799, 599}, {1320, 10, 800, 6}};
    for (const Case& c : cases) {
        move(c.x, c.y);
        EXPECT_EQ(KInput::getMouseX(), c.gx) << c.x;
        EXPECT_EQ(KInput::getMouseY(), c.gy) << c.y;
    }
    // On the right bar: presenting puts the pointer back on the game's last column.
    p->warps.clear();
    // The pointer was left at desktop x 1320 on the right bar, so presenting warps it to 1319,
    // which maps back to game column 799.
    window.flipBackBuffer(true, false);
    EXPECT_EQ(KInput::getMouseX(), 799);
    ASSERT_EQ(p->warps.size(), 1u);
    EXPECT_EQ(p->warps[0].first, 1319);
    // On the left bar: back on the first column.
    move(5, 450);
    // (5 - 120) / 1.5 is negative: on the left bar the pointer sits left of game column 0 until
    // the next present.
    EXPECT_LT(KInput::getMouseX(), 0);
    window.flipBackBuffer(true, false);
    EXPECT_EQ(KInput::getMouseX(), 0);
    EXPECT_EQ(p->warps.back().first, 120);
}

TEST_F(FullScreen, WithoutScalingTheGameFillsTheDesktop) {
    // 1024x768 has the game's 4:3 shape, so there are no bars and each game pixel is 1.28 desktop
    // pixels: (512, 384) / 1.28 = (400, 300).
    p->desktopWidth = 1024;
    p->desktopHeight = 768;
    ASSERT_TRUE(window.createGameWindow(800, 600, 32, false, "Velmarra"));
    window.setWorldView(0, 0, 0, 1, false);
    EXPECT_EQ(viewport(), (std::array<int, 4>{0, 0, 1024, 768}));
    move(512, 384);
    EXPECT_EQ(KInput::getMouseX(), 400);
    EXPECT_EQ(KInput::getMouseY(), 300);
}

// Windowed, the desktop is still examined and logged, but nothing is resized or switched and the
// viewport stays the game's own 800x600.
TEST_F(FullScreen, WindowedOnAWidescreenDesktopOnlyLogs) {
    std::vector<std::string> lines =
        logged([&] { ASSERT_TRUE(window.createGameWindow(800, 600, 32, true, "Velmarra")); });
    EXPECT_EQ(lines, (std::vector<std::string>{"OpenGL: Desktop is 1440x900",
                                               "OpenGL: Widescreen detected"}));
    window.setWorldView(0, 0, 0, 1, false);
    EXPECT_EQ(viewport(), (std::array<int, 4>{0, 0, 800, 600}));
    EXPECT_FALSE(p->fullScreen);
}

// The log shows that switching to windowed mode when already windowed, or to full screen when
// already full screen, writes nothing; the second switch to full screen does not log setting the
// screen mode again.
TEST_F(FullScreen, ToggleSwitchesBothWaysAndTakesTheDesktopOnce) {
    ASSERT_TRUE(window.createGameWindow(800, 600, 32, true, "Velmarra"));
    std::vector<std::string> lines = logged([&] {
        window.toggleFullScreen(false); // already windowed: nothing at all
        window.toggleFullScreen(true);
        window.setWorldView(0, 0, 0, 1, false);
        EXPECT_EQ(viewport(), (std::array<int, 4>{120, 0, 1200, 900}));
        window.toggleFullScreen(true);
        window.toggleFullScreen(false);
        // No setWorldView is called after going back to windowed, so the toggle itself restores
        // the 800x600 viewport.
        EXPECT_EQ(viewport(), (std::array<int, 4>{0, 0, 800, 600}));
        EXPECT_FALSE(p->fullScreen);
        EXPECT_NE(window.getWindowHandle(), nullptr);
        window.toggleFullScreen(true);
    });
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "OpenGL: Switch to fullscreen mode",
                         "OpenGL: Desktop is 1440x900",
                         "OpenGL: Widescreen detected",
                         "OpenGL: Enabling aspect correction, game window resized to 1200x900",
                         "OpenGL: Set screen mode to 1440x900x32",
                         "OpenGL: Switch to windowed mode",
                         "OpenGL: Switch to fullscreen mode",
                         "OpenGL: Desktop is 1440x900",
                         "OpenGL: Widescreen detected",
                         "OpenGL: Enabling aspect correction, game window resized to 1200x900",
                     }));
    EXPECT_TRUE(p->fullScreen);
}

// The desktop may give another drawable than the one asked for; the picture and the pointer
// follow the one it gave.
TEST_F(FullScreen, RefusedFullScreenDrawsIntoTheWindowItHasAndSaysSoOnce) {
    // A 1024x768 desktop but an 800x600 drawable: the viewport and the pointer follow the
    // drawable, 1:1 with the game.
    p->desktopWidth = 1024;
    p->desktopHeight = 768;
    p->drawableWidth = 800; // no window manager: the window keeps the size it was made with
    p->drawableHeight = 600;
    std::vector<std::string> lines = logged([&] {
        ASSERT_TRUE(window.createGameWindow(800, 600, 32, false, "Velmarra"));
        window.setWorldView(0, 0, 0, 1, false);
        EXPECT_EQ(viewport(), (std::array<int, 4>{0, 0, 800, 600}));
        move(400, 300);
        EXPECT_EQ(KInput::getMouseX(), 400);
        EXPECT_EQ(KInput::getMouseY(), 300);
        // A window: the pointer may leave it, and the game waits while it is in the background.
        move(900, 300);
        p->warps.clear();
        window.flipBackBuffer(false, false);
        EXPECT_TRUE(p->warps.empty());
        // Windowed, focus follows the platform's focus flag.
        p->focused = false;
        EXPECT_FALSE(window.hasFocus());
        p->focused = true;
        // The drawable is still 800x600, so the refusal line appears only once in the log.
        resized(); // still refused: not said again
    });
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "OpenGL: Desktop is 1024x768",
                         "OpenGL: Widescreen not detected",
                         "OpenGL: Set screen mode to 800x600x32",
                         "OpenGL: Full screen not granted, drawing into the 800x600 window",
                     }));
}

// The player's window manager may take a granted full screen away (its full-screen key) and
// give it back: the picture follows, and nothing was refused.
TEST_F(FullScreen, FullScreenTakenAwayLaterWasGranted) {
    // At creation the drawable matches the desktop, so full screen counts as granted and no
    // refusal is logged even after it shrinks.
    p->desktopWidth = 1024;
    p->desktopHeight = 768;
    p->drawableWidth = 1024;
    p->drawableHeight = 768;
    std::vector<std::string> lines = logged([&] {
        ASSERT_TRUE(window.createGameWindow(800, 600, 32, false, "Velmarra"));
        // width * 3 / 4 gives 800x600 and then 1024x768; the viewport follows each drawable after
        // a resize event.
        for (int width : {800, 1024}) {
            p->drawableWidth = width;
            p->drawableHeight = width * 3 / 4;
            resized();
            window.setWorldView(0, 0, 0, 1, false);
            EXPECT_EQ(viewport(), (std::array<int, 4>{0, 0, width, width * 3 / 4}));
        }
    });
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "OpenGL: Desktop is 1024x768",
                         "OpenGL: Widescreen not detected",
                         "OpenGL: Set screen mode to 800x600x32",
                     }));
}

TEST_F(FullScreen, WindowResizedByTheWindowManagerScalesThePictureAndThePointer) {
    // Turned off before creation, undoing SetUp, so the first cases stretch the picture over the
    // whole drawable.
    window.setFixedAspectRatio(false);
    ASSERT_TRUE(window.createGameWindow(800, 600, 32, true, "Velmarra"));
    // Free aspect scales x and y apart: in 1016x744, 508 * 800 / 1016 = 400 and 372 * 600 / 744 =
    // 300. Fixed aspect keeps height 744, width 744 * 4 / 3 = 992, centred at (1016 - 992) / 2 =
    // 12; pointer x 11 is left of the picture and maps to -1, rounded down, not to 0. 640x480 is
    // already 4:3, so there are no bars and the scale is 0.8.
    struct Case {
        bool fixedAspect;
        int width, height;           // the drawable the window manager gave
        std::array<int, 4> viewport; // OpenGL's y-up pixels
        int x, y;                    // a pointer position on the window
        long gx, gy;                 // the game pixel under it
    } cases[] = {
        {false, 800, 600, {0, 0, 800, 600}, 400, 300, 400, 300},
        {false, 1016, 744, {0, 0, 1016, 744}, 508, 372, 400, 300},
        {false, 1000, 700, {0, 0, 1000, 700}, 999, 699, 799, 599},
        {true, 1016, 744, {12, 0, 992, 744}, 12, 0, 0, 0},
        {true, 1016, 744, {12, 0, 992, 744}, 11, 743, -1, 599},
        {true, 640, 480, {0, 0, 640, 480}, 320, 240, 400, 300},
    };
    for (const Case& c : cases) {
        p->drawableWidth = c.width;
        p->drawableHeight = c.height;
        resized();
        window.setFixedAspectRatio(c.fixedAspect); // at once
        window.setWorldView(0, 0, 0, 1, false);
        EXPECT_EQ(viewport(), c.viewport) << c.width << "x" << c.height;
        move(c.x, c.y);
        EXPECT_EQ(KInput::getMouseX(), c.gx) << c.width << "x" << c.height << " at " << c.x;
        EXPECT_EQ(KInput::getMouseY(), c.gy) << c.width << "x" << c.height << " at " << c.y;
    }
}

// With 2 pixels per unit the pointer comes in window units and the drawable in pixels: the
// viewport covers all 1600x1200 pixels while pointer (400, 300) is game pixel (400, 300).
TEST_F(FullScreen, DesktopScaleFactorDrawsOnEveryPixelAndMapsPointerUnits) {
    p->desktopWidth = 2048;
    p->desktopHeight = 1536;
    p->pixelsPerUnit = 2; // the window is 800 x 600 units of 2 x 2 pixels
    p->drawableWidth = 1600;
    p->drawableHeight = 1200;
    ASSERT_TRUE(window.createGameWindow(800, 600, 32, true, "Velmarra"));
    window.setWorldView(0, 0, 0, 1, false);
    EXPECT_EQ(viewport(), (std::array<int, 4>{0, 0, 1600, 1200}));
    move(400, 300);
    EXPECT_EQ(KInput::getMouseX(), 400);
    EXPECT_EQ(KInput::getMouseY(), 300);
    move(799, 0);
    EXPECT_EQ(KInput::getMouseX(), 799);
    EXPECT_EQ(KInput::getMouseY(), 0);
}
