// The built game's start-up alert on a real X server: run by run-on-xvfb.sh on a fresh Xvfb of
// 1024 x 768, without a window manager and with one; anywhere else skipped. The game starts with
// a file where its preferences folder belongs, so it tells the player at once that nothing can be
// saved. The box, as the server has it (and the window manager's frame around it), fits an
// 800 x 600 screen and lies within the screen. A signal while it is up, SIGKILL included, ends
// the game and takes the box away: afterwards no window of the game is on the server and no
// process of it lives.

#include "GameEnvironment.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// After GoogleTest: Xlib defines None.
#include "XWindowsNamed.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using AlertClock = std::chrono::steady_clock;

// A window may go between two requests about it: its errors are no failure of the test.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The box's limits: what the smallest screen the game plays on shows whole.
constexpr int kFitWidth = 800;
constexpr int kFitHeight = 600;

// The game in a process group of its own, so that every process it makes is known by the group;
// the test takes in the processes it leaves behind (a child subreaper) to see them end.
class GameInItsGroup {
public:
    explicit GameInItsGroup(const std::string& preferences) {
        GameEnvironment env(preferences, "x11");
        std::string program = VELMARRA_GAME;
        char* argv[] = {program.data(), nullptr};
        pid = fork();
        if (pid == 0) {
            // As a desktop starts it: the ending signals with their own actions.
            setpgid(0, 0);
            for (int signal : {SIGTERM, SIGINT, SIGHUP})
                ::signal(signal, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            execve(program.c_str(), argv, env.get());
            _exit(127);
        }
        if (pid > 0)
            setpgid(pid, pid);
    }
    ~GameInItsGroup() {
        if (pid <= 0)
            return;
        kill(-pid, SIGKILL);
        GroupGone(std::chrono::seconds(5));
    }

    // Takes in the group's ended processes until none is left, for at most `limit`: whether
    // none is.
    bool GroupGone(AlertClock::duration limit) {
        const auto end = AlertClock::now() + limit;
        for (;;) {
            while (waitpid(-pid, nullptr, WNOHANG) > 0) {
            }
            if (kill(-pid, 0) == -1 && errno == ESRCH)
                return true;
            if (AlertClock::now() >= end)
                return false;
            usleep(10000);
        }
    }

    pid_t pid = -1;
};

struct Box {
    int x, y, width, height;
};

class GameAlertOnX : public ::testing::Test {
protected:
    void SetUp() override {
        const char* driver = getenv("SDL_VIDEODRIVER");
        if (!driver || strcmp(driver, "x11") != 0)
            GTEST_SKIP() << "needs an X server of its own (run-on-xvfb.sh)";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        previousHandler = XSetErrorHandler(&IgnoreXError);
        ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    }
    void TearDown() override {
        if (!display)
            return;
        prctl(PR_SET_CHILD_SUBREAPER, 0);
        XCloseDisplay(display);
        XSetErrorHandler(previousHandler);
    }

    // The game's window once it shows, for at most 30 s; 0 when none does.
    Window ShownWindow(GameInItsGroup& game) {
        const auto end = AlertClock::now() + std::chrono::seconds(30);
        while (AlertClock::now() < end && kill(game.pid, 0) == 0) {
            if (const Window window = ShowingWindowNamed(display, "Velmarra"))
                return window;
            usleep(20000);
        }
        return 0;
    }

    // Where the window lies on the screen, and the top-level window that holds it (the window
    // manager's frame, or the window itself without one), border included.
    bool Place(Window window, Box& box, Box& topLevel) {
        XWindowAttributes attributes;
        Window child;
        const Window rootWindow = DefaultRootWindow(display);
        if (!XGetWindowAttributes(display, window, &attributes) ||
            !XTranslateCoordinates(display, window, rootWindow, 0, 0, &box.x, &box.y, &child))
            return false;
        box.width = attributes.width;
        box.height = attributes.height;
        for (;;) {
            Window root, parent, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(display, window, &root, &parent, &children, &count))
                return false;
            XFree(children);
            if (parent == rootWindow)
                break;
            window = parent;
        }
        if (!XGetWindowAttributes(display, window, &attributes))
            return false;
        const int border = attributes.border_width;
        topLevel = {attributes.x, attributes.y, attributes.width + 2 * border,
                    attributes.height + 2 * border};
        return true;
    }

    void ExpectWithinTheScreenAndTheFit(const Box& box, const char* what) {
        const int screenWidth = DisplayWidth(display, DefaultScreen(display));
        const int screenHeight = DisplayHeight(display, DefaultScreen(display));
        SCOPED_TRACE(std::string(what) + " " + std::to_string(box.width) + "x" +
                     std::to_string(box.height) + "+" + std::to_string(box.x) + "+" +
                     std::to_string(box.y));
        EXPECT_LE(box.width, kFitWidth);
        EXPECT_LE(box.height, kFitHeight);
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.x + box.width, screenWidth);
        EXPECT_LE(box.y + box.height, screenHeight);
    }

    Display* display = nullptr;
    XErrorHandler previousHandler = nullptr;
};

} // namespace

TEST_F(GameAlertOnX, TheAlertFitsTheScreenAndGoesWithTheGameOnEverySignal) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        TempDir preferences;
        preferences.write("DrosketGames", "the player's own file\n");
        GameInItsGroup game(preferences.path());
        ASSERT_GT(game.pid, 0);

        const Window box = ShownWindow(game);
        ASSERT_NE(box, 0u) << "the alert never showed";
        // A window manager may place the box after it shows: every look finds it within.
        for (int look = 0; look < 5 && !HasFailure(); look++) {
            Box client{}, topLevel{};
            ASSERT_TRUE(Place(box, client, topLevel)) << "the alert went before the signal";
            ExpectWithinTheScreenAndTheFit(client, "the alert");
            ExpectWithinTheScreenAndTheFit(topLevel, "its top-level window");
            usleep(100000);
        }

        ASSERT_EQ(kill(game.pid, signal), 0);
        EXPECT_TRUE(game.GroupGone(std::chrono::seconds(20)))
            << "a process of the game lives on after the signal";
        const auto end = AlertClock::now() + std::chrono::seconds(5);
        while (!WindowsNamed(display, "Velmarra").empty() && AlertClock::now() < end)
            usleep(20000);
        EXPECT_TRUE(WindowsNamed(display, "Velmarra").empty())
            << "a window of the game stays on the server";
    }
}
