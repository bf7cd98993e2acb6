// The built game started headless on the sample data beside it, with a preferences folder of
// the test's own: it shows the splash pictures and the loading screen, quits when the platform
// asks it to (SIGTERM, SIGINT and SIGHUP arrive as the platform's quit event), also while the
// splash shows and while the loading screen's workers read ahead, and leaves its log and
// profile list; with a pipe or a link where its log belongs it starts without a log; with
// preferences where nothing can be written (a file in their path, a read-only disk), or without
// its data folder, it says so once (in one line of its log too) and plays on.
//
// The test follows the run by the files the game opens (inotify): the splash pictures, the
// loading screen's background and, when loading is done, the menu music.

#include "GameEnvironment.h"
#include "KResource.h"
#include "NonRegularFiles.h"
#include "OStartAlerts.h"
#include "ReadOnlyFolder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kRunThroughLimit = std::chrono::seconds(90);
constexpr auto kQuitLimit = std::chrono::seconds(20);

// Reports the files opened in the folders of the watched paths.
class OpenWatch {
public:
    explicit OpenWatch(const std::vector<std::string>& paths) {
        fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        for (const std::string& path : paths) {
            const std::string folder = std::filesystem::path(path).parent_path();
            const int wd = inotify_add_watch(fd, folder.c_str(), IN_OPEN);
            if (wd >= 0)
                folders[wd] = folder;
        }
    }
    ~OpenWatch() { close(fd); }
    bool Ready() const { return fd >= 0 && !folders.empty(); }

    // The files opened since the last call, waiting up to timeoutMs for the first.
    std::vector<std::string> Opened(int timeoutMs) {
        std::vector<std::string> opened;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0)
            return opened;
        alignas(inotify_event) char buffer[16384];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && folders.count(event->wd))
                    opened.push_back(folders[event->wd] + "/" + event->name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return opened;
    }

private:
    int fd = -1;
    std::map<int, std::string> folders;
};

// The game process; killed when the test ends before it has exited. Its standard error goes to
// errors when that is given; with view it sees that view's folder so (read-only, a small disk).
class GameProcess {
public:
    GameProcess(const std::string& program, const std::string& preferences,
                const std::string& errors = "", const FolderView* view = nullptr) {
        GameEnvironment env(preferences, "offscreen");
        std::string name = program;
        char* argv[] = {name.data(), nullptr};
        if (view) {
            // Between fork and exec only system calls, on what is prepared here.
            pid = fork();
            if (pid == 0) {
                const int fd =
                    errors.empty()
                        ? -1
                        : open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                if ((fd >= 0 && dup2(fd, STDERR_FILENO) < 0) || !view->enter())
                    _exit(126);
                execve(program.c_str(), argv, env.get());
                _exit(127);
            }
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!errors.empty())
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.get()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~GameProcess() {
        if (running()) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    bool running() {
        if (pid <= 0 || exited)
            return false;
        if (waitpid(pid, &status, WNOHANG) == pid)
            exited = true;
        return !exited;
    }
    // Waits for the exit until the limit; false when the game is still running.
    bool WaitForExit(Clock::duration limit) {
        const auto end = Clock::now() + limit;
        while (running() && Clock::now() < end)
            usleep(10000);
        return exited;
    }

    // Whether the process handles the signal itself: the platform turns SIGTERM, SIGINT and
    // SIGHUP into its quit event once its video is up (before that they end the process).
    bool Handles(int signal) const {
        std::ifstream status(std::string("/proc/") + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("SigCgt:"))
                return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
        return false;
    }

    pid_t pid = -1;
    bool exited = false;
    int status = 0;
};

// Waits, while the game runs, until ready says so or 30 s have passed.
void WaitAtTheStart(GameProcess& game, const std::function<bool()>& ready) {
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (game.running() && Clock::now() < end && !ready())
        usleep(10000);
}

// Sends the signal: the game must end by itself, with exit code 0.
void ExpectQuitOn(GameProcess& game, int signal) {
    ASSERT_EQ(kill(game.pid, signal), 0);
    ASSERT_TRUE(game.WaitForExit(kQuitLimit)) << "the game did not quit";
    ASSERT_TRUE(WIFEXITED(game.status)) << "ended by signal " << WTERMSIG(game.status);
    EXPECT_EQ(WEXITSTATUS(game.status), 0);
}

std::string GameFile(const std::string& name) {
    return (std::filesystem::path(VELMARRA_GAME).parent_path() / name).string();
}

// Waits until the game handles SIGTERM (its window is up), then quits it: false, with the reason
// in failure, when it ended or was held at its start, or did not end cleanly.
bool RunUntilTheWindowThenQuit(GameProcess& game, const std::string& untilFile,
                               std::string& failure) {
    WaitAtTheStart(game, [&] {
        return (untilFile.empty() || std::filesystem::exists(untilFile)) && game.Handles(SIGTERM);
    });
    failure = !game.running()                 ? "the game ended at its start"
              : !game.Handles(SIGTERM)        ? "the game is held at its start"
              : kill(game.pid, SIGTERM) != 0  ? "SIGTERM could not be sent"
              : !game.WaitForExit(kQuitLimit) ? "the game did not quit"
              : !WIFEXITED(game.status) || WEXITSTATUS(game.status) != 0
                  ? "the game did not end cleanly: status " + std::to_string(game.status)
                  : "";
    return failure.empty();
}

// text with its line breaks and runs of blanks as single spaces, so that a sentence reads whole
// however it was broken into lines.
std::string Flow(const std::string& text) {
    std::string flowed;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t';
        if (!blank || (!flowed.empty() && flowed.back() != ' '))
            flowed += blank ? ' ' : c;
    }
    return flowed;
}

// The text of the file at path, flowed.
std::string Flowed(const std::string& path) {
    return Flow(TempDir::read(path));
}

// The game's alert with text as standard error shows it without a display (its title, then the
// text), flowed: to be found in what Flowed gives.
std::string AsTold(const std::string& text) {
    return Flow("Velmarra\n" + text);
}

// The game's own alerts on standard error (the file at path): each begins with its title line.
size_t GameAlerts(const std::string& path) {
    size_t n = 0;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        n += line == "Velmarra";
    return n;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

// The lines of the file at path that hold text.
std::vector<std::string> LinesWith(const std::string& path, const std::string& text) {
    std::vector<std::string> found;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos)
            found.push_back(line);
    return found;
}

} // namespace

TEST(GameRun, ShowsSplashAndLoadingOnTheSampleDataAndQuitsCleanlyOnRequest) {
    const std::vector<std::string> milestones = {
        GameFile("splash/publisher.jpg"), GameFile("splash/title.jpg"),
        GameFile("data/models/gui/loading_background.jpg"),
        GameFile("data/sounds/MainMenu.ogg"), // started when loading is done
    };
    for (const std::string& file : milestones)
        ASSERT_TRUE(std::filesystem::exists(file)) << file << ": the sample data is not built";
    OpenWatch watch(milestones);
    ASSERT_TRUE(watch.Ready());

    TempDir preferences;
    GameProcess game(VELMARRA_GAME, preferences.path());
    ASSERT_GT(game.pid, 0);

    size_t reached = 0;
    const auto end = Clock::now() + kRunThroughLimit;
    while (reached < milestones.size() && game.running() && Clock::now() < end) {
        for (const std::string& file : watch.Opened(100)) {
            if (reached < milestones.size() && file == milestones[reached])
                reached++;
        }
    }
    ASSERT_EQ(reached, milestones.size())
        << "stopped before " << milestones[reached]
        << (game.running() ? " (still running)" : " (the game ended)");

    ASSERT_EQ(kill(game.pid, SIGTERM), 0);
    ASSERT_TRUE(game.WaitForExit(kQuitLimit)) << "the game did not quit";
    ASSERT_TRUE(WIFEXITED(game.status)) << "ended by signal " << WTERMSIG(game.status);
    EXPECT_EQ(WEXITSTATUS(game.status), 0);

    const std::string folder = preferences.file("DrosketGames/Velmarra/");
    const std::string log = TempDir::read(folder + "engine.log");
    EXPECT_NE(log.find(": Begin Velmarra version "), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with(": Exit\n")) << log;
    EXPECT_NE(TempDir::read(folder + "profile.dat").find("Name00=Player"), std::string::npos);
}

TEST(GameRun, QuitsCleanlyOnSIGTERMWhileTheLoadingScreenReadsAhead) {
    const std::string loadingScreen = GameFile("data/models/gui/loading_background.jpg");
    ASSERT_TRUE(std::filesystem::exists(loadingScreen)) << "the sample data is not built";
    OpenWatch watch({loadingScreen});
    ASSERT_TRUE(watch.Ready());

    TempDir preferences;
    GameProcess game(VELMARRA_GAME, preferences.path());
    ASSERT_GT(game.pid, 0);
    // The watch sees every process's opens, and other tests read the same data: an open counts
    // once the game's log shows its window (SIGTERM before that would end it unhandled).
    const std::string log = preferences.file("DrosketGames/Velmarra/engine.log");
    bool windowMade = false;
    bool loading = false;
    const auto end = Clock::now() + kRunThroughLimit;
    while (!loading && game.running() && Clock::now() < end) {
        const std::vector<std::string> opened = watch.Opened(100);
        windowMade =
            windowMade || TempDir::read(log).find(": OpenGL: Desktop is ") != std::string::npos;
        for (const std::string& file : opened)
            loading = loading || (windowMade && file == loadingScreen);
    }
    ASSERT_TRUE(loading) << "the loading screen never showed";

    // Its workers are reading ahead now.
    ASSERT_EQ(kill(game.pid, SIGTERM), 0);
    ASSERT_TRUE(game.WaitForExit(kQuitLimit)) << "the game did not quit";
    ASSERT_TRUE(WIFEXITED(game.status)) << "ended by signal " << WTERMSIG(game.status);
    EXPECT_EQ(WEXITSTATUS(game.status), 0);
    const std::string ended = TempDir::read(log);
    EXPECT_TRUE(ended.ends_with(": Exit\n")) << ended;
}

// Ctrl-C in the terminal and the terminal closed end the game as SIGTERM does: its loop ends,
// it exits with 0 and its log's last line is written.
TEST(GameRun, QuitsCleanlyOnSIGINTAndSIGHUPWhileTheSplashShows) {
    for (const int signal : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        TempDir preferences;
        GameProcess game(VELMARRA_GAME, preferences.path());
        ASSERT_GT(game.pid, 0);
        // The window is made before the splash shows; the platform catches the signals with it.
        WaitAtTheStart(game, [&] { return game.Handles(SIGTERM) && game.Handles(signal); });
        ASSERT_TRUE(game.running()) << "the game ended at its start";
        ASSERT_TRUE(game.Handles(signal)) << "the signal is not caught";
        ASSERT_NO_FATAL_FAILURE(ExpectQuitOn(game, signal));
        const std::string log = TempDir::read(preferences.file("DrosketGames/Velmarra/engine.log"));
        EXPECT_TRUE(log.ends_with(": Exit\n")) << log;
    }
}

TEST(GameRun, ALogPathThatIsNoRegularFileLeavesTheGameRunningWithoutALogSaidOnce) {
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "a named pipe at engine.log" : "a symbolic link at engine.log");
        TempDir preferences;
        const std::string folder = preferences.file("DrosketGames/Velmarra/");
        std::filesystem::create_directories(folder);
        const std::string log = folder + "engine.log";
        const std::string target = preferences.write("notes.txt", "the player's own notes\n");
        std::unique_ptr<NamedPipe> fifo;
        if (pipe)
            fifo = std::make_unique<NamedPipe>(log);
        else
            std::filesystem::create_symlink(target, log);

        const std::string errors = preferences.file("stderr.txt");
        GameProcess game(VELMARRA_GAME, preferences.path(), errors);
        ASSERT_GT(game.pid, 0);
        // The start goes on past the log: the profile list is written, the window is made.
        std::string failure;
        ASSERT_TRUE(RunUntilTheWindowThenQuit(game, folder + "profile.dat", failure)) << failure;

        EXPECT_EQ(LinesWith(errors, log).size(), 1u) << TempDir::read(errors);
        EXPECT_EQ(TempDir::read(target), "the player's own notes\n");
        EXPECT_EQ(std::filesystem::symlink_status(log).type(),
                  pipe ? std::filesystem::file_type::fifo : std::filesystem::file_type::symlink);
    }
}

// Preferences where nothing can be written: a file where its folder belongs, or a read-only disk
// that holds the last run's files. With no display the alert is the lines on standard error: the
// player is told once, in the start's alert on the folder and its problem (whose words
// tests/Framework's StartAlerts test asks of), that progress cannot be saved, and why; the log's
// own line says why too (not "missing" where the folder stands); the game plays on and what
// stood there stays.
TEST(GameRun, PreferencesThatCannotBeWrittenAreToldOnceAndTheGameGoesOn) {
    struct Case {
        const char* what;
        bool readOnly;
        KFolderProblem problem; // told in the alert
        const char* logWhy;     // in the log's line
    } cases[] = {
        {"a file where the folder belongs", false, KFolderProblem::NotAFolder,
         "a file stands in place of its folder"},
        {"a read-only disk with the last run's files", true, KFolderProblem::ReadOnly,
         "the file system is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir preferences, output;
        const std::string folder = preferences.file("DrosketGames/Velmarra/");
        const ReadOnlyFolder readOnly(preferences.path());
        std::string failure;
        if (!c.readOnly) {
            preferences.write("DrosketGames", "the player's own file\n");
        } else if (!readOnly.available()) {
            GTEST_SKIP() << "this system gives no process a mount namespace of its own";
        } else {
            GameProcess first(VELMARRA_GAME, preferences.path());
            ASSERT_TRUE(RunUntilTheWindowThenQuit(first, folder + "profile.dat", failure))
                << failure;
        }
        const std::map<std::string, std::string> before = TempDir::readAll(preferences.path());

        const std::string errors = output.file("stderr.txt");
        GameProcess game(VELMARRA_GAME, preferences.path(), errors,
                         c.readOnly ? &readOnly : nullptr);
        ASSERT_GT(game.pid, 0);
        EXPECT_TRUE(RunUntilTheWindowThenQuit(game, "", failure)) << failure;

        const std::string told = Flowed(errors);
        EXPECT_EQ(GameAlerts(errors), 1u) << told;
        EXPECT_EQ(Count(told, AsTold(SavesAlertText("preferences folder", folder, c.problem))), 1u)
            << told;
        EXPECT_EQ(LinesWith(errors, "Folder: \"" + folder + "\"").size(), 1u)
            << TempDir::read(errors);
        EXPECT_EQ(LinesWith(errors, "Log file \"" + folder + "engine.log\": " + c.logWhy +
                                        "; running without a log.")
                      .size(),
                  1u)
            << TempDir::read(errors);
        EXPECT_TRUE(LinesWith(errors, "missing").empty()) << TempDir::read(errors);
        EXPECT_EQ(TempDir::readAll(preferences.path()), before);
    }
}

// A preferences path longer than the system allows (a very long XDG_CONFIG_HOME): the log's one
// line on standard error names the path's start and says it is too long, the start's one alert
// gives the same reason for the profile list that cannot be read (nothing will be saved), and
// the game plays on.
TEST(GameRun, APreferencesPathTooLongIsSaidSoAndTheGameGoesOn) {
    TempDir preferences, output;
    std::string config = preferences.path();
    while (config.size() <= PATH_MAX)
        config += "/" + std::string(200, 'c');
    const std::string folder = config + "/DrosketGames/Velmarra/";
    const std::string errors = output.file("stderr.txt");
    GameProcess game(VELMARRA_GAME, config, errors);
    ASSERT_GT(game.pid, 0);
    std::string failure;
    EXPECT_TRUE(RunUntilTheWindowThenQuit(game, "", failure)) << failure;

    const std::string told = Flowed(errors);
    EXPECT_EQ(LinesWith(errors, "Log file ").size(), 1u) << told.substr(0, 400);
    EXPECT_EQ(LinesWith(errors, "Log file \"" + folder.substr(0, 60) +
                                    "...\": its path is too long; running without a log.")
                  .size(),
              1u)
        << told.substr(0, 400);
    // One alert: the profile list cannot be read, for the same reason, so nothing is saved.
    EXPECT_EQ(GameAlerts(errors), 1u) << told.substr(0, 400);
    EXPECT_EQ(Count(told, AsTold(ProfilesInMemoryText(folder, KReadProblem::None))), 1u)
        << told.substr(0, 400);
    EXPECT_NE(told.find("(its path is too long)"), std::string::npos) << told.substr(0, 400);
}

// Where the saves will fail though the preferences folder takes files, told once at the start,
// and the game plays on: the active profile's folder read-only, a file in its place. A disk
// nearly full (less room left than the start's check asks, NEARLY_FULL_BELOW: 256 KiB, room for
// five saves) is told too, as saves that may fail as it fills, with what the player can do,
// never as saves that cannot be made. Each is the start's alert on that folder and its problem,
// whose words tests/Framework's StartAlerts test asks of. A folder at the name the start's check
// once gave its probe stops nothing, and is told nothing. The player's files stay.
TEST(GameRun, SavesThatWillFailAreToldAtTheStart) {
    enum Kind { ReadOnly, AFile, NearlyFull, ProbeName };
    struct Case {
        const char* what;
        Kind kind;
        const char* where;      // the folder told, below the preferences folder ("": that one)
        KFolderProblem problem; // told of it; None: no alert
    } cases[] = {
        {"a read-only profile folder", ReadOnly, "profiles/00/", KFolderProblem::ReadOnly},
        {"a file in place of the profile folder", AFile, "profiles/00/",
         KFolderProblem::NotAFolder},
        {"a nearly full disk", NearlyFull, "", KFolderProblem::LittleRoom},
        {"a folder at the probe's old name", ProbeName, "", KFolderProblem::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir preferences, output;
        const std::string folder = preferences.file("DrosketGames/Velmarra/");
        const std::string profile = folder + "profiles/00";
        std::unique_ptr<FolderView> view;
        std::string failure;
        if (c.kind == AFile) {
            preferences.write("DrosketGames/Velmarra/profile.dat",
                              "[Profile]\n\nActive=0\n\nNextProfileDirNum=1\n\n"
                              "NextProfileCapacity=0\n\nNum=1\nName00=Player\nDirNum00=0\n");
            preferences.write("DrosketGames/Velmarra/profiles/00", "the player's own file\n");
        } else if (c.kind == NearlyFull) {
            // 128 KiB left: below the start's 256 KiB, though one save (up to 47 KB) fits.
            view = std::make_unique<SmallDisk>(preferences.path(), 1 << 20, 128 * 1024);
        } else {
            GameProcess first(VELMARRA_GAME, preferences.path());
            ASSERT_TRUE(RunUntilTheWindowThenQuit(first, folder + "profile.dat", failure))
                << failure;
            if (c.kind == ReadOnly)
                view = std::make_unique<ReadOnlyFolder>(profile);
            else
                for (const std::string& at : {folder, profile + "/"})
                    preferences.write(at.substr(preferences.path().size() + 1) +
                                          ".write-probe.tmp/kept",
                                      "kept\n");
        }
        if (view && !view->available())
            GTEST_SKIP() << "this system gives no process a mount namespace of its own";
        // The player's files: every file but the log, which each start writes anew.
        auto playersFiles = [&] {
            std::map<std::string, std::string> files = TempDir::readAll(preferences.path());
            files.erase("DrosketGames/Velmarra/engine.log");
            return files;
        };
        const std::map<std::string, std::string> before = playersFiles();

        const std::string errors = output.file("stderr.txt");
        GameProcess game(VELMARRA_GAME, preferences.path(), errors, view.get());
        ASSERT_GT(game.pid, 0);
        EXPECT_TRUE(RunUntilTheWindowThenQuit(game, "", failure)) << failure;

        const std::string told = Flowed(errors);
        const bool alert = c.problem != KFolderProblem::None;
        EXPECT_EQ(GameAlerts(errors), alert ? 1u : 0u) << told;
        if (alert) {
            const char* named = *c.where ? "profile's folder" : "preferences folder";
            EXPECT_EQ(Count(told, AsTold(SavesAlertText(named, folder + c.where, c.problem))), 1u)
                << told;
        }
        EXPECT_EQ(playersFiles(), before);
    }
}

// Alice and Bob, Bob active with options of his own: while the game runs, their list and Bob's
// folder are removed. The exit writes them again whole from what the game holds: both names,
// Bob's options and his mission.
TEST(GameRun, AListAndAFolderGoneWhileTheGameRunsAreWrittenAgainAtTheExit) {
    TempDir preferences;
    const std::string folder = preferences.file("DrosketGames/Velmarra/");
    const std::string list = "[Profile]\n\nActive=1\n\nNextProfileDirNum=2\n\n"
                             "NextProfileCapacity=0\n\nNum=2\nName00=Alice\nDirNum00=0\n"
                             "Name01=Bob\nDirNum01=1\n";
    const std::string options =
        "[Options]\n\nMusicVolume=30\nSFXVolume=60\nFullScreen=0\nAspectRatioCorrection=1\n";
    preferences.write("DrosketGames/Velmarra/profile.dat", list);
    preferences.write("DrosketGames/Velmarra/profiles/00/player.data",
                      "[PlayerData]\n\nMission=2\n\n");
    preferences.write("DrosketGames/Velmarra/profiles/01/player.data",
                      "[PlayerData]\n\nMission=4\n\n");
    preferences.write("DrosketGames/Velmarra/profiles/01/options.dat", options);

    GameProcess game(VELMARRA_GAME, preferences.path());
    ASSERT_GT(game.pid, 0);
    WaitAtTheStart(game, [&] { return game.Handles(SIGTERM); });
    ASSERT_TRUE(game.Handles(SIGTERM)) << "the game's window never came";
    std::filesystem::remove(folder + "profile.dat");
    std::filesystem::remove_all(folder + "profiles/01");
    ASSERT_NO_FATAL_FAILURE(ExpectQuitOn(game, SIGTERM));

    EXPECT_EQ(TempDir::read(folder + "profile.dat"), list);
    EXPECT_EQ(TempDir::read(folder + "profiles/01/options.dat"), options);
    EXPECT_EQ(TempDir::read(folder + "profiles/01/player.data"), "[PlayerData]\n\nMission=4\n\n");
    EXPECT_EQ(TempDir::read(folder + "profiles/00/player.data"), "[PlayerData]\n\nMission=2\n\n");
}

// Without its data folder the game tells the player once and plays on: on standard error without
// a display, and in one line of its log.
TEST(GameRun, AMissingDataFolderIsToldOnceAndInOneLineOfTheLog) {
    // The game looks for its data beside itself: here, a copy of it alone in a folder.
    TempDir installed, preferences;
    const std::string program = installed.file("velmarra");
    std::error_code linked;
    std::filesystem::create_hard_link(VELMARRA_GAME, program, linked);
    if (linked)
        std::filesystem::copy_file(VELMARRA_GAME, program);
    const std::string errors = preferences.file("stderr.txt");
    GameProcess game(program, preferences.path(), errors);
    ASSERT_GT(game.pid, 0);
    const std::string folder = preferences.file("DrosketGames/Velmarra/");
    std::string failure;
    ASSERT_TRUE(RunUntilTheWindowThenQuit(game, folder + "profile.dat", failure)) << failure;

    const std::string data = "\"" + installed.file("data/") + "\"";
    EXPECT_EQ(LinesWith(errors, "The game's data folder is missing").size(), 1u)
        << TempDir::read(errors);
    const std::vector<std::string> logged = LinesWith(folder + "engine.log", data);
    ASSERT_EQ(logged.size(), 1u) << TempDir::read(folder + "engine.log");
    EXPECT_NE(logged[0].find(": Alert: Velmarra: The game's data folder is missing, so the game "
                             "cannot show anything.  Folder: " +
                             data),
              std::string::npos)
        << logged[0];
}

namespace {

// Whether the process has stopped (SIGSTOP): its state in /proc.
bool Stopped(pid_t pid) {
    std::ifstream stat(std::string("/proc/") + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const size_t end = text.rfind(')');
    return end != std::string::npos && end + 2 < text.size() && text[end + 2] == 'T';
}

// Stops the game (SIGSTOP), so that nothing of its own changes its files meanwhile.
void StopTheGame(GameProcess& game) {
    ASSERT_EQ(kill(game.pid, SIGSTOP), 0);
    WaitAtTheStart(game, [&] { return Stopped(game.pid); });
    ASSERT_TRUE(Stopped(game.pid));
}

// Lets the stopped game go on and quits it: its log at logPath goes on from what it held
// (logBefore), the log of one start, whole.
void ContinueAndQuit(GameProcess& game, const std::string& logPath, const std::string& logBefore) {
    ASSERT_EQ(kill(game.pid, SIGCONT), 0);
    ASSERT_NO_FATAL_FAILURE(ExpectQuitOn(game, SIGTERM));
    const std::string log = TempDir::read(logPath);
    EXPECT_TRUE(log.starts_with(logBefore)) << log;
    EXPECT_EQ(Count(log, ": Begin Velmarra version "), 1u) << log;
    EXPECT_TRUE(log.ends_with(": Exit\n")) << log;
}

} // namespace

// A second start on the preferences folder of a game that runs (a second click on the launcher)
// says the game is already running, naming the folder, and ends at once: the running game's
// log, list, options and mission save stay byte for byte as they were. The running game is
// stopped meanwhile, so that nothing of its own changes them; it then goes on and quits as
// always, its log whole.
TEST(GameRun, ASecondStartOnTheFolderOfARunningGameEndsAtOnceChangingNothing) {
    TempDir preferences, output;
    const std::string folder = preferences.file("DrosketGames/Velmarra/");
    preferences.write("DrosketGames/Velmarra/profile.dat",
                      "[Profile]\n\nActive=0\n\nNextProfileDirNum=1\n\nNextProfileCapacity=0\n\n"
                      "Num=1\nName00=Anna\nDirNum00=0\n");
    preferences.write("DrosketGames/Velmarra/profiles/00/options.dat",
                      "[Options]\n\nMusicVolume=30\nSFXVolume=60\nFullScreen=0\n"
                      "AspectRatioCorrection=1\n");
    preferences.write("DrosketGames/Velmarra/profiles/00/player.data",
                      "[PlayerData]\n\nMission=3\n\n");
    preferences.write("DrosketGames/Velmarra/profiles/00/mission.save", "Anna's mission 3\n");

    GameProcess first(VELMARRA_GAME, preferences.path());
    ASSERT_GT(first.pid, 0);
    WaitAtTheStart(first, [&] { return first.Handles(SIGTERM); });
    ASSERT_TRUE(first.Handles(SIGTERM)) << "the first game's window never came";
    ASSERT_NO_FATAL_FAILURE(StopTheGame(first));
    const std::map<std::string, std::string> before = TempDir::readAll(preferences.path());
    ASSERT_EQ(before.count("DrosketGames/Velmarra/engine.log"), 1u);

    const std::string errors = output.file("stderr.txt");
    GameProcess second(VELMARRA_GAME, preferences.path(), errors);
    ASSERT_GT(second.pid, 0);
    ASSERT_TRUE(second.WaitForExit(kQuitLimit)) << "the second start did not end";
    ASSERT_TRUE(WIFEXITED(second.status)) << "ended by signal " << WTERMSIG(second.status);
    EXPECT_EQ(WEXITSTATUS(second.status), 1);
    const std::string told = Flowed(errors);
    EXPECT_EQ(Count(told, "Velmarra Velmarra is already running with this preferences folder."), 1u)
        << told;
    EXPECT_EQ(Count(told, "Folder: \"" + folder + "\""), 1u) << told;
    EXPECT_EQ(TempDir::readAll(preferences.path()), before);

    ASSERT_NO_FATAL_FAILURE(ContinueAndQuit(first, folder + "engine.log",
                                            before.at("DrosketGames/Velmarra/engine.log")));
    EXPECT_EQ(TempDir::read(folder + "profiles/00/mission.save"), "Anna's mission 3\n");
}

// The preferences folder of a running game is removed (or moved aside) and a second start makes
// it again and holds it: the first game's quit writes nothing there (not the profile folder of
// its own player, which the second's list does not have), says so once on standard error, and
// its log (in the folder moved aside) says it too, its quit's line included. The second game
// runs on and quits as always, its files as it left them.
TEST(GameRun, AFolderRemovedWhileTheGameRunsIsLeftToTheStartThatHoldsItsNewOne) {
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved aside" : "removed");
        TempDir preferences, output;
        const std::string folder = preferences.file("DrosketGames/Velmarra/");
        const std::string aside = preferences.file("DrosketGames/Velmarra.old/");
        preferences.write("DrosketGames/Velmarra/profile.dat",
                          "[Profile]\n\nActive=0\n\nNextProfileDirNum=4\n\nNextProfileCapacity=0"
                          "\n\nNum=1\nName00=Anna\nDirNum00=3\n");
        preferences.write("DrosketGames/Velmarra/profiles/03/player.data",
                          "[PlayerData]\n\nMission=3\n\n");

        const std::string firstErrors = output.file("first.txt");
        GameProcess first(VELMARRA_GAME, preferences.path(), firstErrors);
        ASSERT_GT(first.pid, 0);
        WaitAtTheStart(first, [&] { return first.Handles(SIGTERM); });
        ASSERT_TRUE(first.Handles(SIGTERM)) << "the first game's window never came";
        if (moved)
            std::filesystem::rename(folder.substr(0, folder.size() - 1),
                                    aside.substr(0, aside.size() - 1));
        else
            std::filesystem::remove_all(folder);

        GameProcess second(VELMARRA_GAME, preferences.path(), output.file("second.txt"));
        ASSERT_GT(second.pid, 0);
        WaitAtTheStart(second, [&] {
            return std::filesystem::exists(folder + "profile.dat") && second.Handles(SIGTERM);
        });
        ASSERT_TRUE(second.Handles(SIGTERM)) << "the second game's window never came";
        ASSERT_NO_FATAL_FAILURE(StopTheGame(second));
        const std::map<std::string, std::string> before = TempDir::readAll(folder);

        ASSERT_NO_FATAL_FAILURE(ExpectQuitOn(first, SIGTERM));
        EXPECT_EQ(TempDir::readAll(folder), before);
        EXPECT_FALSE(std::filesystem::exists(folder + "profiles/03"));
        const std::string told = Flowed(firstErrors);
        EXPECT_EQ(Count(told,
                        "the preferences folder was removed or moved while this game ran, and "
                        "another start of the game holds the one made in its place. This "
                        "game writes nothing there from now on"),
                  1u)
            << told;
        EXPECT_EQ(Count(told, "Folder: \"" + folder + "\""), 1u) << told;
        if (moved) {
            const std::string log = TempDir::read(aside + "engine.log");
            EXPECT_EQ(Count(log, "another start of the game holds the one made in its place"), 1u)
                << log;
            EXPECT_EQ(Count(log, ": Quit: nothing is saved, since another start of the game "
                                 "holds the preferences folder \"" +
                                     folder + "\" now\n"),
                      1u)
                << log;
            EXPECT_TRUE(log.ends_with(": Exit\n")) << log;
        }

        ASSERT_NO_FATAL_FAILURE(
            ContinueAndQuit(second, folder + "engine.log", before.at("engine.log")));
        EXPECT_NE(TempDir::read(folder + "profile.dat").find("Name00=Player"), std::string::npos);
    }
}

// A game killed outright (kill -9, as a crash or a power cut ends it) leaves nothing that holds
// its folder: the next start runs as always, its log begun anew.
TEST(GameRun, AGameKilledOutrightDoesNotBlockTheNextStart) {
    TempDir preferences, output;
    const std::string folder = preferences.file("DrosketGames/Velmarra/");
    {
        GameProcess killed(VELMARRA_GAME, preferences.path());
        ASSERT_GT(killed.pid, 0);
        WaitAtTheStart(killed, [&] { return killed.Handles(SIGTERM); });
        ASSERT_TRUE(killed.Handles(SIGTERM)) << "the first game's window never came";
        ASSERT_EQ(kill(killed.pid, SIGKILL), 0);
        ASSERT_TRUE(killed.WaitForExit(kQuitLimit));
        ASSERT_TRUE(WIFSIGNALED(killed.status));
    }
    const std::string errors = output.file("stderr.txt");
    GameProcess next(VELMARRA_GAME, preferences.path(), errors);
    ASSERT_GT(next.pid, 0);
    std::string failure;
    ASSERT_TRUE(RunUntilTheWindowThenQuit(next, "", failure)) << failure;
    EXPECT_EQ(Flowed(errors).find("already running"), std::string::npos) << Flowed(errors);
    const std::string log = TempDir::read(folder + "engine.log");
    EXPECT_EQ(Count(log, ": Begin Velmarra version "), 1u) << log;
    EXPECT_TRUE(log.ends_with(": Exit\n")) << log;
}
