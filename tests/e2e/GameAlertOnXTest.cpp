// The built game's start-up alert on a real X server: run by run-on-xvfb.sh on a fresh Xvfb of
// 1024 x 768, without a window manager and with one; anywhere else skipped. The game starts with
// a file where its preferences folder belongs, so it tells the player at once that nothing can be
// saved. The box, as the server has it (and the window manager's frame around it), fits an
// 800 x 600 screen and lies within the screen. A signal while it is up, SIGKILL included, ends
// the game and takes the box away: afterwards no window of the game is on the server and no
// process of it lives.
//
// And the game without its display, started as a desktop starts it (no video driver chosen),
// run everywhere: on a display that does not exist it ends at once, saying so and naming it,
// rather than running unseen; an X server of the test's own that ends under a start alert ends
// the game as a lost display, and the box's process writes nothing in its log.

#include "DisplayNobodyAnswers.h"
#include "GameInItsGroup.h"
#include "Occurrences.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// After GoogleTest: Xlib defines None.
#include "XAuthorityEntry.h"
#include "XServerOfItsOwn.h"
#include "XWindowsNamed.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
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

namespace {

// The game started as a desktop starts it, on a display the test names. The processes it leaves
// behind are taken in here, to see them end.
class GameWithoutItsDisplay : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }
    void TearDown() override { prctl(PR_SET_CHILD_SUBREAPER, 0); }

    // A start on the display named, which ends by itself: its exit code, with what it said on
    // standard error; -1 when it went on for 60 s (it is then ended).
    int Start(const std::string& display, std::string& said,
              const std::vector<std::string>& environment = {}) {
        const std::string errors = preferences.file("stderr.txt");
        GameStart start("", display, errors);
        start.environment = environment;
        GameInItsGroup game(preferences.path(), start);
        const int status = game.EndStatus(std::chrono::seconds(60));
        EXPECT_TRUE(game.GroupGone(std::chrono::seconds(20)))
            << "a process of the game lives on after it";
        said = TempDir::read(errors);
        return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Two starts in a row on the display named (none when empty) end at once with exit code 1,
    // each saying why in the line given, once on standard error and once in its log, and
    // nothing else of a window, a desktop or an alert; the folder keeps nothing but the log.
    void ExpectTheStartsToEndSaying(const std::string& display, const std::string& why,
                                    const std::vector<std::string>& environment = {}) {
        SCOPED_TRACE(display);
        for (const char* start : {"the first start", "the next start"}) {
            SCOPED_TRACE(start);
            std::string said;
            EXPECT_EQ(Start(display, said, environment), 1) << said;
            EXPECT_EQ(Occurrences(said, why + "\n"), 1u) << said;
            EXPECT_EQ(said.find("already running"), std::string::npos) << said;
            EXPECT_EQ(said.find("window"), std::string::npos) << said;
            const std::vector<std::string> log = LogLines();
            std::string written;
            for (const std::string& line : log)
                written += line + "\n";
            EXPECT_EQ(std::count(log.begin(), log.end(), why), 1) << written;
            for (const char* unsaid : {"Desktop", "Widescreen", "Alert", "window"})
                EXPECT_EQ(written.find(unsaid), std::string::npos) << unsaid << " in\n" << written;
            EXPECT_EQ(log.empty() ? "" : log.back(), "Exit");
            EXPECT_EQ(TempDir::entries(preferences.file("DrosketGames/Velmarra")),
                      std::vector<std::string>{"engine.log"});
        }
    }

    // The lines of the game's log, without their times.
    std::vector<std::string> LogLines() {
        std::vector<std::string> lines;
        std::istringstream text(
            TempDir::read(preferences.file("DrosketGames/Velmarra/engine.log")));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line.substr(std::min(line.size(), line.find(": ") + 2)));
        return lines;
    }

    TempDir preferences;
};

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Whether the process has a socket open (the game's connection to the display), for at most
// `limit`.
bool HasASocketWithin(pid_t pid, AlertClock::duration limit) {
    const auto end = AlertClock::now() + limit;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    while (AlertClock::now() < end && kill(pid, 0) == 0) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
            std::error_code unread;
            if (std::filesystem::read_symlink(entry.path(), unread).string().starts_with("socket:"))
                return true;
        }
        usleep(10000);
    }
    return false;
}

} // namespace

// Without a display the game never runs unseen on a stand-in nobody chose: it ends at once with
// exit code 1, saying why once on standard error and in its log, naming the display it tried and
// what that display did (or that none is named), and nothing of a desktop it never reached or of
// an alert no box showed. It holds nothing, so that the next start says the same, not that a
// game is running, and it writes nothing in the preferences folder but its log.
TEST_F(GameWithoutItsDisplay, WithoutAUsableDisplayTheStartEndsSayingWhatTheDisplayDid) {
    const std::string nowhere = DisplayNobodyAnswers();
    ExpectTheStartsToEndSaying(nowhere, "No display can be used (DISPLAY \"" + nowhere +
                                            "\"): nothing answers there (/tmp/.X11-unix/X" +
                                            nowhere.substr(1) + ": No such file or directory)");
    ExpectTheStartsToEndSaying(
        "", "No display can be used: neither DISPLAY nor WAYLAND_DISPLAY names one");
}

// An X server that takes only clients bringing its cookie, as a desktop's does, refuses a game
// whose authority file has none: the game says so, in the server's own words.
TEST_F(GameWithoutItsDisplay, ADisplayThatRefusesTheConnectionIsSaidToInItsOwnWords) {
    TempDir authority;
    // One cookie, for any display (the server's number is its own choice).
    XServerOfItsOwn server(
        authority.write("server", XAuthorityEntry(65535, "", "", "0123456789abcdef")));
    if (!server.installed)
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps.sh installs it)";
    ASSERT_TRUE(server.started()) << "Xvfb did not start";
    ExpectTheStartsToEndSaying(
        server.name,
        "No display can be used (DISPLAY \"" + server.name +
            "\"): the X server there refused the connection: Authorization required, but no "
            "authorization protocol specified",
        {"XAUTHORITY=" + authority.write("game", "")});
}

// A display that takes the connection but never answers (a stopped X server) holds the start
// inside its connection. Until the game reads its window's events there is nothing a quit
// request could reach, so SIGTERM, SIGINT and SIGHUP end it at once, as they end any program;
// it then holds nothing, and the next start runs. The environment cannot bring SDL's own
// handlers in (SDL_NO_SIGNAL_HANDLERS=0), which would hold the start and the folder.
TEST_F(GameWithoutItsDisplay, AStartOnAStoppedServerEndsAtOnceOnAnEndingSignal) {
    for (const char* environment : {"", "SDL_NO_SIGNAL_HANDLERS=0"}) {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + " " + environment);
            XServerOfItsOwn server;
            if (!server.installed)
                GTEST_SKIP() << "Xvfb is not installed (tools/install-deps.sh installs it)";
            ASSERT_TRUE(server.started()) << "Xvfb did not start";
            server.stop();
            GameStart start("", server.name, preferences.file("stderr.txt"));
            if (*environment)
                start.environment.push_back(environment);
            GameInItsGroup game(preferences.path(), start);
            ASSERT_GT(game.pid, 0);
            ASSERT_TRUE(HasASocketWithin(game.pid, std::chrono::seconds(30)))
                << "the game never reached the display";
            ASSERT_EQ(kill(game.pid, signal), 0);
            const int status = game.EndStatus(std::chrono::seconds(1));
            ASSERT_NE(status, -1) << "the game went on for a second after the signal";
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            EXPECT_TRUE(game.GroupGone(std::chrono::seconds(20)));

            const std::string nowhere = DisplayNobodyAnswers();
            std::string said;
            EXPECT_EQ(Start(nowhere, said), 1) << said;
            EXPECT_NE(said.find("No display can be used (DISPLAY \"" + nowhere + "\")"),
                      std::string::npos)
                << said;
        }
    }
}

// The X server ends while a start alert is up (a log-out): the game ends as a lost display ends
// it, at the alert, with exit code 1 and the log's line; the box's process writes nothing in the
// log (the game's "Exit" is its only one). The next start is not held back by it.
TEST_F(GameWithoutItsDisplay, AServerThatEndsUnderAStartAlertEndsTheGameAsALostDisplay) {
    XServerOfItsOwn server;
    if (!server.installed)
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps.sh installs it)";
    ASSERT_TRUE(server.started()) << "Xvfb did not start";
    // The active profile's folder is a file: the start tells the player, with the log open.
    preferences.write("DrosketGames/Velmarra/profile.dat",
                      "[Profile]\n\nActive=0\n\nNextProfileDirNum=1\n\nNextProfileCapacity=0\n\n"
                      "Num=1\nName00=Anna\nDirNum00=0\n");
    preferences.write("DrosketGames/Velmarra/profiles/00", "the player's own file\n");
    const std::string errors = preferences.file("stderr.txt");
    GameInItsGroup game(preferences.path(), {"", server.name, errors});
    ASSERT_GT(game.pid, 0);
    Display* display = XOpenDisplay(server.name.c_str());
    ASSERT_NE(display, nullptr);
    const XErrorHandler before = XSetErrorHandler(&IgnoreXError);
    const auto end = AlertClock::now() + std::chrono::seconds(60);
    while (!ShowingWindowNamed(display, "Velmarra") && AlertClock::now() < end &&
           kill(game.pid, 0) == 0)
        usleep(20000);
    const bool shown = ShowingWindowNamed(display, "Velmarra") != 0;
    XCloseDisplay(display);
    XSetErrorHandler(before);
    ASSERT_TRUE(shown) << "the alert never showed: " << TempDir::read(errors);
    server.end(SIGTERM);

    const int status = game.EndStatus(std::chrono::seconds(60));
    ASSERT_NE(status, -1) << "the game went on without its display";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_TRUE(game.GroupGone(std::chrono::seconds(20)))
        << "a process of the game lives on after it";
    const std::vector<std::string> log = LogLines();
    std::string written;
    for (const std::string& line : log)
        written += line + "\n";
    EXPECT_TRUE(Has(log, "The display is lost (the X server ended or closed the alert's "
                         "connection): the game ends as on a quit"))
        << written;
    EXPECT_FALSE(Has(log, "Alert: could not create window")) << written;
    EXPECT_EQ(std::count(log.begin(), log.end(), "Exit"), 1) << written;
    EXPECT_EQ(log.empty() ? "" : log.back(), "Exit") << written;

    // The next start is not held back by the game that ended. It starts on a display nobody
    // answers on, not on the ended server's number: a server that another test starts meanwhile
    // may take that number, and the game would show its alert there.
    const std::string nowhere = DisplayNobodyAnswers();
    std::string said;
    EXPECT_EQ(Start(nowhere, said), 1) << said;
    EXPECT_NE(said.find("No display can be used (DISPLAY \"" + nowhere + "\")"), std::string::npos)
        << said;
}
