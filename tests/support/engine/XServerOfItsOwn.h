#pragma once
// An X server of the test's own, which the test may end under a program, unlike the one it runs
// on: a fresh Xvfb of 800 x 600 on a free display, started without a fork of the test's process
// (posix_spawn), and gone with this object. For the tests that link Xlib; include after
// GoogleTest: Xlib defines None.

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

extern char** environ;

class XServerOfItsOwn {
public:
    XServerOfItsOwn() {
        // One server starts at a time, until it answers (tools/start-xvfb.sh takes the same
        // turn): servers that pick their displays at the same moment have left one that had just
        // answered unreachable.
        const int turn = TakeTheTurn();
        Start();
        if (turn >= 0)
            close(turn);
    }
    ~XServerOfItsOwn() { end(SIGKILL); }
    XServerOfItsOwn(const XServerOfItsOwn&) = delete;
    XServerOfItsOwn& operator=(const XServerOfItsOwn&) = delete;

    // Whether the server runs and takes connections.
    bool started() const { return !name.empty(); }
    // Stops the server where it stands (SIGSTOP): the system still queues the connections made
    // to it, and it answers none.
    void stop() {
        if (pid > 0)
            kill(pid, SIGSTOP);
    }
    // Ends the server (SIGTERM as a log-out ends it) and waits until it has ended.
    void end(int signal = SIGTERM) {
        if (pid <= 0)
            return;
        kill(pid, signal);
        while (waitpid(pid, nullptr, 0) == -1 && errno == EINTR) {
        }
        pid = -1;
    }

    std::string name;       // the display: ":<number>"
    bool installed = false; // Xvfb could be run

private:
    // Waits, up to a minute, for the turn to start a server; the descriptor that holds it, -1
    // when the turn cannot be taken (the server then starts without it).
    static int TakeTheTurn() {
        const int turn =
            open("/tmp/velmarra-x-server-start.lock", O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (turn < 0)
            return -1;
        for (int tries = 0; tries < 600 && flock(turn, LOCK_EX | LOCK_NB) != 0; tries++)
            usleep(100000);
        return turn;
    }

    // Starts Xvfb, and waits until it answers; name stays empty when it does not.
    void Start() {
        int number[2];
        if (pipe2(number, O_CLOEXEC) != 0)
            return;
        // The write end alone goes to the server, as the descriptor it names its display on.
        const int written = fcntl(number[1], F_DUPFD, 3);
        close(number[1]);
        std::string fd = std::to_string(written);
        char program[] = "Xvfb";
        char displayfd[] = "-displayfd", screen[] = "-screen", zero[] = "0", size[] = "800x600x24",
             nolisten[] = "-nolisten", tcp[] = "tcp";
        char* argv[] = {program, displayfd, fd.data(), screen, zero, size, nolisten, tcp, nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        installed = posix_spawnp(&pid, program, &actions, nullptr, argv, environ) == 0;
        if (!installed)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(written);
        name = ":" + ReadNumber(number[0]);
        close(number[0]);
        if (pid > 0 && name.size() > 1 && Answers())
            return;
        end(SIGKILL);
        name.clear();
    }

    // The number the server writes once it takes clients; empty when none comes in 20 s.
    static std::string ReadNumber(int fd) {
        std::string text;
        pollfd wait{fd, POLLIN, 0};
        char buffer[16];
        ssize_t got = 0;
        while (poll(&wait, 1, 20000) == 1 && (got = read(fd, buffer, sizeof buffer)) > 0) {
            text.append(buffer, size_t(got));
            if (text.find('\n') != std::string::npos)
                break;
        }
        return text.substr(0, text.find('\n'));
    }

    // The server names its display a moment before every client is let in on a busy machine.
    bool Answers() const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            if (Display* display = XOpenDisplay(name.c_str())) {
                XCloseDisplay(display);
                return true;
            }
            usleep(50000);
        }
        return false;
    }

    pid_t pid = -1;
};
