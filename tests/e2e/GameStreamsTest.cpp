// The built game started with its standard input, output and error closed, as some launchers and
// service managers start programs. None of its files, its folder's hold or its display's
// connection takes descriptors 0 to 2: once its window is up they are /dev/null. A line it then
// says on standard error goes nowhere (the notice that another start holds the preferences
// folder made in place of its own), and SIGTERM ends it as with its streams open, its quit
// writing what it writes then. On an X server of the test's own, where a line written into the
// display's connection would break it, and on the offscreen driver.

#include "GameInItsGroup.h"
#include "KPlatformFiles.h"
#include "Occurrences.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// After GoogleTest: Xlib defines None.
#include "XServerOfItsOwn.h"

namespace {

using StreamsClock = std::chrono::steady_clock;

// Where the process's descriptor leads, as the system names it ("/dev/null", a path,
// "socket:[...]"); empty when it is closed.
std::string DescriptorTarget(pid_t pid, int fd) {
    std::error_code error;
    return std::filesystem::read_symlink(
               "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), error)
        .string();
}

// Whether the process catches the signal: the platform does once the game reads its window's
// events.
bool Catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigCgt:"))
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

class GameWithItsStreamsClosed : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }
    void TearDown() override { prctl(PR_SET_CHILD_SUBREAPER, 0); }

    // Starts the game with its streams closed and, once its window is up, sees 0 to 2 on
    // /dev/null. Then its preferences folder is moved aside and, when anotherHolds, one made in
    // its place is held as a second start holds it; SIGTERM must end the game with exit code 0.
    void StartMoveAsideAndQuit(GameStart start, bool anotherHolds) {
        TempDir preferences;
        const std::string folder = preferences.file("DrosketGames/Velmarra");
        const std::string aside = preferences.file("DrosketGames/Velmarra.old");
        start.streamsClosed = true;
        GameInItsGroup game(preferences.path(), start);
        ASSERT_GT(game.pid, 0);
        const auto end = StreamsClock::now() + std::chrono::seconds(60);
        while (!Catches(game.pid, SIGTERM) && kill(game.pid, 0) == 0 && StreamsClock::now() < end)
            usleep(10000);
        ASSERT_TRUE(Catches(game.pid, SIGTERM)) << "the game's window never came";
        for (int fd = 0; fd <= 2; fd++)
            EXPECT_EQ(DescriptorTarget(game.pid, fd), "/dev/null") << "descriptor " << fd;

        std::filesystem::rename(folder, aside);
        int held = -1;
        if (anotherHolds) {
            std::filesystem::create_directory(folder);
            KFolderHold hold = KFolderHold::Failed;
            held = KPlatformFiles::lockFolder(folder, hold);
            ASSERT_GE(held, 0) << "the folder made in place could not be held";
        }
        ASSERT_EQ(kill(game.pid, SIGTERM), 0);
        const int status = game.EndStatus(std::chrono::seconds(30));
        if (held >= 0)
            KPlatformFiles::closeFile(held);
        ASSERT_NE(status, -1) << "the game went on for 30 s after SIGTERM";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_TRUE(game.GroupGone(std::chrono::seconds(20)));

        // The log stays the file opened at the start, in the folder moved aside.
        const std::string log = TempDir::read(aside + "/engine.log");
        EXPECT_TRUE(log.ends_with(": Exit\n")) << log;
        if (anotherHolds) {
            EXPECT_EQ(Occurrences(log, "another start of the game holds the one made in its place"),
                      1u)
                << log;
            EXPECT_EQ(Occurrences(log, ": Quit: nothing is saved, since another start of the game "
                                       "holds the preferences folder"),
                      1u)
                << log;
            EXPECT_TRUE(TempDir::entries(folder).empty());
        } else {
            EXPECT_NE(TempDir::read(folder + "/profile.dat").find("Name00=Player"),
                      std::string::npos);
        }
    }
};

} // namespace

TEST_F(GameWithItsStreamsClosed, OnAnXServerOfItsOwnNoneIsTakenAndTheQuitEndsAsWithThemOpen) {
    for (const bool anotherHolds : {true, false}) {
        SCOPED_TRACE(anotherHolds ? "another start holds the folder made in place"
                                  : "the quit makes the folder again");
        XServerOfItsOwn server;
        if (!server.installed)
            GTEST_SKIP() << "Xvfb is not installed (tools/install-deps.sh installs it)";
        ASSERT_TRUE(server.started()) << "Xvfb did not start";
        StartMoveAsideAndQuit(GameStart("", server.name), anotherHolds);
    }
}

TEST_F(GameWithItsStreamsClosed, OnTheOffscreenDriverNoneIsTakenAndTheQuitEndsAsWithThemOpen) {
    for (const bool anotherHolds : {true, false}) {
        SCOPED_TRACE(anotherHolds ? "another start holds the folder made in place"
                                  : "the quit makes the folder again");
        StartMoveAsideAndQuit(GameStart("offscreen"), anotherHolds);
    }
}
