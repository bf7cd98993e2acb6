// The platform's alert on a real X server while the game's window is up and its events are
// taken, so with the window's signal handlers in place: a signal takes the box away and comes out
// as the quit request, so that the game quits as it always does. And the alert before the window
// opens, on an X server of the test's own: the box's process holds none of the game's files and
// never runs the game's ending, whether its server ends, its connection is closed or a signal ends
// it; a server that ended, or closed the box's connection as xkill does, ends the game as a lost
// display. The X-server test group runs them on Xvfb (tests/engine/run-on-xvfb.sh); anywhere
// else they are skipped.

#include "KFolderHold.h"
#include "KMiscTools.h"
#include "KPlatformSDL.h"
#include "ProcessEnd.h"
#include "TempDir.h"
#include "TryHold.h"
#include "ZADA.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// After GoogleTest: Xlib defines None.
#include "XServerOfItsOwn.h"
#include "XWindowsNamed.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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

// The processes whose parent is `parent`.
std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    DIR* proc = opendir("/proc");
    if (!proc)
        return children;
    while (const dirent* entry = readdir(proc)) {
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string text;
        if (!std::getline(stat, text) || text.rfind(')') == std::string::npos)
            continue;
        // After the name in parentheses: the state, then the parent's number.
        std::istringstream after(text.substr(text.rfind(')') + 1));
        char state = 0;
        pid_t ppid = 0;
        if (after >> state >> ppid && ppid == parent)
            children.push_back(pid_t(atoi(entry->d_name)));
    }
    closedir(proc);
    return children;
}

// What the process's descriptors lead to.
std::vector<std::string> FilesOf(pid_t process) {
    std::vector<std::string> files;
    const std::string folder = "/proc/" + std::to_string(process) + "/fd";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        files.push_back(std::filesystem::read_symlink(entry.path(), error).string());
    return files;
}

// A game at its start, before its window: it holds its folder, opens its log there and shows an
// alert on the display named; should the alert return, its log is closed and its folder let go,
// and it ends with exit code 0.
[[noreturn]] void StartAlert(const std::string& folder, const std::string& display,
                             const std::string& title) {
    setenv("DISPLAY", display.c_str(), 1);
    if (KMiscTools::holdFolder(folder.c_str()) != KFolderHold::Held)
        _exit(3);
    ZADA::enableLog((folder + "/engine.log").c_str(), "alert test", "1");
    KMiscTools::messageBox(title.c_str(), "Something ends this box.");
    KMiscTools::closeLogAndReleaseFolder();
    _exit(0);
}

} // namespace

TEST(PlatformAlertOnX11, TheBoxsProcessHoldsNothingAndNeverRunsTheGamesEnding) {
    const char* driver = getenv("SDL_VIDEODRIVER");
    if (!driver || strcmp(driver, "x11") != 0)
        GTEST_SKIP() << "needs SDL's X11 video driver on an X server (run-on-xvfb.sh)";
    enum class End { ServerEnds, ConnectionClosed, Signal };
    const struct {
        const char* name;
        End end;
        int exitCode;     // the game's
        const char* said; // the log's line on the loss; none when the game goes on
    } cases[] = {
        {"the X server ends", End::ServerEnds, 1,
         "The display is lost (the X server ended or closed the alert's connection): the game "
         "ends as on a quit"},
        {"the box's connection is closed (xkill)", End::ConnectionClosed, 1,
         "The display is lost (the X server ended or closed the alert's connection): the game "
         "ends as on a quit"},
        {"the box is sent SIGTERM", End::Signal, 0, nullptr},
    };
    const std::string title = "alert of a game at its start";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const std::string log = folder.file("engine.log");
        XServerOfItsOwn server;
        ASSERT_TRUE(server.started()) << "Xvfb did not start";
        const pid_t game = fork();
        ASSERT_NE(game, -1);
        if (game == 0)
            StartAlert(folder.path(), server.name, title);

        Display* display = XOpenDisplay(server.name.c_str());
        ASSERT_NE(display, nullptr);
        const XErrorHandler before = XSetErrorHandler(&IgnoreWindowGone);
        const bool shown = Within(display, title, false, std::chrono::seconds(30));
        const Window box = ShowingWindowNamed(display, title);
        const std::vector<pid_t> boxes = ChildrenOf(game);
        EXPECT_TRUE(shown && boxes.size() == 1u) << "the box never showed";
        std::error_code error;
        const std::vector<std::string> games = {
            std::filesystem::canonical(folder.path(), error).string(),
            std::filesystem::canonical(log, error).string()};
        for (const pid_t process : boxes)
            for (const std::string& file : FilesOf(process))
                EXPECT_EQ(std::count(games.begin(), games.end(), file), 0)
                    << "the box holds " << file;
        if (c.end == End::ConnectionClosed && box)
            XKillClient(display, box);
        if (c.end == End::Signal)
            for (const pid_t process : boxes)
                kill(process, SIGTERM);
        XCloseDisplay(display);
        XSetErrorHandler(before);
        if (c.end == End::ServerEnds)
            server.end(SIGTERM);

        const int status = StatusWithin(game, std::chrono::seconds(30));
        if (status == -1) {
            kill(game, SIGKILL);
            waitpid(game, nullptr, 0);
        }
        ASSERT_NE(status, -1) << "the game went on after the box";
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        const std::string written = TempDir::read(log);
        std::vector<std::string> lines;
        std::istringstream text(written);
        for (std::string line; std::getline(text, line);)
            lines.push_back(line.substr(line.find(": ") + 2));
        // The game's own "Exit", last, and no other: the box wrote nothing.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Exit"), 1) << written;
        EXPECT_EQ(lines.empty() ? "" : lines.back(), "Exit") << written;
        if (c.said) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.said), lines.end()) << written;
        }
        EXPECT_EQ(TryHold(folder.path()), KFolderHold::Held) << "the folder is still held";
    }
}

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
    // The game takes its window's events, as its loop does: from then on a signal asks it to
    // quit rather than ending it.
    for (KPlatformEvent event; platform.pollEvent(event);) {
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
