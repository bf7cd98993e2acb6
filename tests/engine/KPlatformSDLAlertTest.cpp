// The platform's alert on a real X server while the game's window is up, so with the window's
// signal handlers in place: a signal takes the box away and comes out as the quit request, so
// that the game quits as it always does. The X-server test group runs it on Xvfb
// (tests/engine/run-on-xvfb.sh); anywhere else it is skipped.

#include "KPlatformSDL.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// After GoogleTest: Xlib defines None.
#include "XWindowsNamed.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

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

// The watcher: a process of its own, forked before the game's window opens. A thread would be
// inside Xlib's allocations when the alert forks the box's process, and under a sanitizer that
// fork can leave the box waiting forever on a lock nobody holds there. Waits for the box, sends
// the game SIGTERM, waits for the box to go (and takes it away itself should it stay); its exit
// code tells what it saw.
constexpr int kBoxShowed = 1, kBoxWentWithTheSignal = 2;

[[noreturn]] void WatchTheBox(pid_t game, const std::string& title) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        kill(game, SIGTERM);
        _exit(0);
    }
    XSetErrorHandler(&IgnoreWindowGone);
    int seen = Within(display, title, false, std::chrono::seconds(30)) ? kBoxShowed : 0;
    kill(game, SIGTERM);
    if (Within(display, title, true, std::chrono::seconds(5)))
        seen |= kBoxWentWithTheSignal;
    if (const Window stays = ShowingWindowNamed(display, title))
        XKillClient(display, stays);
    XCloseDisplay(display);
    _exit(seen);
}

} // namespace

TEST(PlatformAlertOnX11, ASignalWhileTheWindowIsUpTakesTheBoxAwayAndAsksTheGameToQuit) {
    const char* driver = getenv("SDL_VIDEODRIVER");
    if (!driver || strcmp(driver, "x11") != 0)
        GTEST_SKIP() << "needs SDL's X11 video driver on an X server (run-on-xvfb.sh)";
    const std::string title = "alert under test";
    const pid_t game = getpid();
    const pid_t watcher = fork();
    ASSERT_NE(watcher, -1);
    if (watcher == 0)
        WatchTheBox(game, title);

    KPlatformSDL platform;
    int status = 0;
    if (!platform.openWindow("game", 320, 240, false, false)) {
        kill(watcher, SIGKILL);
        waitpid(watcher, &status, 0);
        FAIL() << "the window did not open";
    }
    platform.alert(title, "A signal comes while this shows.");
    pid_t waited;
    while ((waited = waitpid(watcher, &status, 0)) == -1 && errno == EINTR) {
    }
    ASSERT_EQ(waited, watcher);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_TRUE(WEXITSTATUS(status) & kBoxShowed) << "the box never showed";
    EXPECT_TRUE(WEXITSTATUS(status) & kBoxWentWithTheSignal) << "the box stayed after the signal";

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
