// The platform's alert on a real X server while the game's window is up, so with the window's
// signal handlers in place: a signal takes the box away and comes out as the quit request, so
// that the game quits as it always does. The X-server test group runs it on Xvfb
// (tests/engine/run-on-xvfb.sh); anywhere else it is skipped.

#include "KPlatformSDL.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

// After GoogleTest: Xlib defines None.
#include "XWindowsNamed.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using AlertWait = std::chrono::steady_clock;

// A window may go between two requests about it: its errors are no failure of the test.
int IgnoreWindowGone(Display*, XErrorEvent*) {
    return 0;
}

// Waits up to `limit` for the window to show (or, with gone, to go): whether it did.
bool Within(Display* display, const std::string& title, bool gone, AlertWait::duration limit) {
    const auto end = AlertWait::now() + limit;
    for (;;) {
        if ((ShowingWindowNamed(display, title) == 0) == gone)
            return true;
        if (AlertWait::now() >= end)
            return false;
        usleep(20000);
    }
}

} // namespace

TEST(PlatformAlertOnX11, ASignalWhileTheWindowIsUpTakesTheBoxAwayAndAsksTheGameToQuit) {
    const char* driver = getenv("SDL_VIDEODRIVER");
    if (!driver || strcmp(driver, "x11") != 0)
        GTEST_SKIP() << "needs SDL's X11 video driver on an X server (run-on-xvfb.sh)";
    KPlatformSDL platform;
    ASSERT_TRUE(platform.openWindow("game", 320, 240, false, false));
    const XErrorHandler previous = XSetErrorHandler(&IgnoreWindowGone);

    // The box shows; SIGTERM comes. Should the box stay, the test takes it away itself, so that
    // the alert returns.
    std::atomic<bool> shown{false}, wentWithTheSignal{false};
    std::thread signaller([&] {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return;
        const std::string title = "alert under test";
        shown = Within(display, title, false, std::chrono::seconds(30));
        kill(getpid(), SIGTERM);
        wentWithTheSignal = Within(display, title, true, std::chrono::seconds(5));
        if (const Window stays = ShowingWindowNamed(display, title))
            XKillClient(display, stays);
        XCloseDisplay(display);
    });
    platform.alert("alert under test", "A signal comes while this shows.");
    signaller.join();
    XSetErrorHandler(previous);
    ASSERT_TRUE(shown) << "the box never showed";
    EXPECT_TRUE(wentWithTheSignal) << "the box stayed after the signal";

    bool quit = false;
    const auto end = AlertWait::now() + std::chrono::seconds(2);
    while (!quit && AlertWait::now() < end) {
        KPlatformEvent event;
        while (!quit && platform.pollEvent(event))
            quit = event.kind == KPlatformEventKind::Quit;
        platform.waitForEvent(10);
    }
    EXPECT_TRUE(quit) << "the signal did not ask the game to quit";
}
