#pragma once
// The built game in a process group of its own, started as a desktop starts it (the ending
// signals with their own actions, none blocked), so that every process it makes is known by the
// group; a test that takes in the processes it leaves behind (a child subreaper) sees them end.

#include "GameEnvironment.h"
#include "ProcessEnd.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// How the game is started: on SDL's video driver given (none chosen when empty) and the display
// given (this process's own when none is), its standard error written to the file `errors` when
// one is named.
struct GameStart {
    GameStart(std::string driver = "x11", std::optional<std::string> on = std::nullopt,
              std::string errorsTo = "")
        : videoDriver(std::move(driver)), display(std::move(on)), errors(std::move(errorsTo)) {}

    std::string videoDriver;
    std::optional<std::string> display;
    std::string errors;
    // Standard input, output and error closed (errors then unused), as some launchers and
    // service managers start programs.
    bool streamsClosed = false;
    // More entries, "NAME=value", in place of this process's own of the same name.
    std::vector<std::string> environment;
};

class GameInItsGroup {
public:
    explicit GameInItsGroup(const std::string& preferences, const GameStart& start = {}) {
        GameEnvironment env(preferences, start.videoDriver, start.display, start.environment);
        std::string program = VELMARRA_GAME;
        char* argv[] = {program.data(), nullptr};
        pid = fork();
        if (pid == 0) {
            // Between fork and exec only system calls, on what is prepared here.
            if (start.streamsClosed) {
                for (int fd = 0; fd <= 2; fd++)
                    close(fd);
            } else if (!start.errors.empty()) {
                const int fd = open(start.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd < 0 || dup2(fd, 2) != 2)
                    _exit(126);
            }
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
    GameInItsGroup(const GameInItsGroup&) = delete;
    GameInItsGroup& operator=(const GameInItsGroup&) = delete;

    // The game's status once it has ended, for at most `limit`; -1 when it has not.
    int EndStatus(std::chrono::steady_clock::duration limit) { return StatusWithin(pid, limit); }

    // Takes in the group's ended processes until none is left, for at most `limit`: whether
    // none is.
    bool GroupGone(std::chrono::steady_clock::duration limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            while (waitpid(-pid, nullptr, WNOHANG) > 0) {
            }
            if (kill(-pid, 0) == -1 && errno == ESRCH)
                return true;
            if (std::chrono::steady_clock::now() >= end)
                return false;
            usleep(10000);
        }
    }

    pid_t pid = -1;
};
