// The platform's window on a real X server, with this test standing in for the window manager:
// what the window manager does to the window reaches the engine as the server has it. The
// X-server test group runs these on Xvfb (tests/engine/run-on-xvfb.sh); anywhere else they are
// skipped.

#include "KPlatformSDL.h"

#include <gtest/gtest.h>

// After GoogleTest: Xlib defines None.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// What the window system has to answer a request in.
constexpr uint32_t kAnswerMs = 2000;

class PlatformOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        const char* driver = getenv("SDL_VIDEODRIVER");
        if (!driver || strcmp(driver, "x11") != 0)
            GTEST_SKIP() << "needs SDL's X11 video driver on an X server (run-on-xvfb.sh)";
        ASSERT_TRUE(platform.openWindow("x11", 320, 240, false, false));
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(static_cast<SDL_Window*>(platform.nativeWindow()), &info));
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        window = info.info.x11.window;
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        // What showing the window brought.
        within(100, [] { return false; });
    }
    void TearDown() override {
        if (display)
            XCloseDisplay(display);
    }

    // Takes the platform's events until holds() does, for at most ms of real time: whether it
    // did.
    template <class F> bool within(uint32_t ms, F holds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            KPlatformEvent event;
            while (platform.pollEvent(event))
                resized = resized || event.kind == KPlatformEventKind::Resized;
            if (holds())
                return true;
            if (std::chrono::steady_clock::now() >= end)
                return false;
            platform.waitForEvent(10);
        }
    }
    bool untilResized() {
        resized = false;
        return within(kAnswerMs, [this] { return resized; });
    }

    // The window's fixed size in its size hints; 0 x 0 when it has none.
    std::pair<int, int> fixedSize() {
        XSizeHints hints{};
        long supplied = 0;
        XSync(display, False);
        if (!XGetWMNormalHints(display, window, &hints, &supplied) ||
            (hints.flags & (PMinSize | PMaxSize)) != (PMinSize | PMaxSize) ||
            hints.min_width != hints.max_width || hints.min_height != hints.max_height)
            return {0, 0};
        return {hints.min_width, hints.min_height};
    }

    // The window manager's record of the window's state: full screen, or nothing.
    void setState(bool fullScreen) {
        const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
        const Atom atoms[] = {XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False)};
        XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms), fullScreen ? 1 : 0);
        XSync(display, False);
    }

    KPlatformSDL platform;
    Display* display = nullptr;
    Window window = 0;
    bool resized = false; // a Resized event was taken
};

} // namespace

// A window of fixed size that the window manager puts in full screen (its full-screen key, or
// another program's request) is no longer fixed, so that the window manager can give it the
// screen; out of full screen it is fixed at its own size again.
TEST_F(PlatformOnX11, FixedSizeIsLiftedWhileTheWindowManagerHasTheWindowInFullScreen) {
    using Size = std::pair<int, int>;
    EXPECT_EQ(fixedSize(), Size(320, 240));
    setState(true);
    EXPECT_TRUE(within(kAnswerMs, [this] { return fixedSize() == Size(0, 0); }));
    setState(false);
    EXPECT_TRUE(within(kAnswerMs, [this] { return fixedSize() == Size(320, 240); }));
}

// A window manager may announce a size (a ConfigureNotify of its own) before the server has
// given the window that size: the engine, told at the announcement, finds the old size, and must
// be told again once the server has the new one.
TEST_F(PlatformOnX11, SizeAnnouncedAheadReachesTheEngineOnceTheServerHasIt) {
    XEvent announced{};
    announced.xconfigure.type = ConfigureNotify;
    announced.xconfigure.event = window;
    announced.xconfigure.window = window;
    announced.xconfigure.width = 400;
    announced.xconfigure.height = 300;
    XSendEvent(display, window, False, StructureNotifyMask, &announced);
    XSync(display, False);
    ASSERT_TRUE(untilResized());
    int width = 0, height = 0;
    ASSERT_TRUE(platform.drawableSize(width, height));
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(320, 240));

    XResizeWindow(display, window, 400, 300);
    XSync(display, False);
    EXPECT_TRUE(untilResized());
    ASSERT_TRUE(platform.drawableSize(width, height));
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(400, 300));
}
