// The platform's window on a real X server, with this test standing in for the window manager:
// what the window manager does to the window reaches the engine as the server has it. The
// X-server test group runs these on Xvfb (tests/engine/run-on-xvfb.sh); anywhere else they are
// skipped.

#include "DeathTestChild.h"
#include "KPlatformSDL.h"

#include <gtest/gtest.h>

// After GoogleTest: Xlib defines None.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// What the window system has to answer a request in.
constexpr uint32_t kAnswerMs = 2000;

int gLosses = 0;

// Says each loss on standard error. It touches nothing of the window system: it is called from
// inside the Xlib call that found the loss, and a call to the server from there never returns.
void SayTheLoss(const char* reason) {
    gLosses++;
    fprintf(stderr, "lost %d time(s): %s\n", gLosses, reason);
}

// The errors an earlier handler was given.
std::vector<XErrorEvent> gPassedOn;
int RecordError(Display*, XErrorEvent* error) {
    gPassedOn.push_back(*error);
    return 0;
}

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

// The window destroyed by another program, or the game's connection closed by one (as xkill
// does), is the display's loss: the handler is told once, whether the loss shows in the events or
// in the answer to a request, and the process ends with exit code 1. Without a handler Xlib ends
// the process as it always did.
TEST_F(PlatformOnX11, TheWindowDestroyedOrTheConnectionClosedEndsTheGameAfterTheHandler) {
    ScopedDeathTestChild child;
    struct Case {
        const char* name;
        bool destroy; // else the connection is closed
        bool seenInEvents;
        bool handler;
        const char* said;
    } cases[] = {
        {"destroyed, seen in the events", true, true, true,
         "lost 1 time\\(s\\): another program destroyed the window"},
        {"destroyed, seen in an answer", true, false, true,
         "lost 1 time\\(s\\): another program destroyed the window"},
        {"connection closed", false, true, true,
         "lost 1 time\\(s\\): the X server has ended or closed the game's connection"},
        {"connection closed, no handler", false, true, false, "X connection to .* broken"},
    };
    int width = 0;
    int height = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                platform.setDisplayLostHandler(c.handler ? &SayTheLoss : nullptr);
                if (c.destroy)
                    XDestroyWindow(display, window);
                else
                    XKillClient(display, window);
                XSync(display, False);
                if (c.seenInEvents)
                    within(kAnswerMs, [] { return false; });
                else
                    platform.drawableSize(width, height);
                fprintf(stderr, "the game went on\n");
                _exit(0);
            },
            testing::ExitedWithCode(1), c.said);
    }
}

// Errors that are not the game's window gone go to the handler that was there before: one about
// another window on the game's connection, and one of another kind about the game's window.
// The window gone is still the loss, not passed on.
TEST_F(PlatformOnX11, OtherErrorsGoToTheHandlerThatWasThereBefore) {
    ScopedDeathTestChild child;
    XErrorHandler before = XSetErrorHandler(&RecordError);
    // The watch is set again with the window: it passes on to the handler set last.
    platform.closeWindow();
    ASSERT_TRUE(platform.openWindow("x11", 320, 240, false, false));
    platform.setDisplayLostHandler(&SayTheLoss);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(static_cast<SDL_Window*>(platform.nativeWindow()), &info));
    Display* game = info.info.x11.display;
    const Window gameWindow = info.info.x11.window;

    const Window gone =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    XSync(display, False);
    gPassedOn.clear();
    XWindowAttributes attributes{};
    EXPECT_EQ(XGetWindowAttributes(game, gone, &attributes), 0);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(game, gameWindow, Atom(0x7fffff), 0, 1, False, AnyPropertyType, &type,
                       &format, &count, &after, &data);
    if (data)
        XFree(data);
    XSync(game, False);
    ASSERT_EQ(gPassedOn.size(), 2u);
    EXPECT_EQ(gPassedOn[0].error_code, BadWindow);
    EXPECT_EQ(gPassedOn[0].resourceid, gone);
    EXPECT_EQ(gPassedOn[1].error_code, BadAtom);
    EXPECT_EQ(gLosses, 0);
    // The game's window still answers.
    int width = 0, height = 0;
    EXPECT_TRUE(platform.drawableSize(width, height));
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(320, 240));

    EXPECT_EXIT(
        {
            XDestroyWindow(display, gameWindow);
            XSync(display, False);
            platform.drawableSize(width, height);
            fprintf(stderr, "the game went on\n");
            _exit(0);
        },
        testing::ExitedWithCode(1), "lost 1 time\\(s\\): another program destroyed the window");
    platform.setDisplayLostHandler(nullptr);
    XSetErrorHandler(before);
}
