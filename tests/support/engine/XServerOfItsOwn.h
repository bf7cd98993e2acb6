#pragma once
// An X server of the test's own, which the test may end under a program, unlike the one it runs
// on: a fresh Xvfb of 800 x 600 on a free display, started without a fork of the test's process
// (posix_spawn), and gone with this object. It never resets when its last client leaves
// (-noreset): the check that it answers is a client that leaves, and a connection of the test's
// own that came during the reset was refused. Given an authority file, the server takes only the
// clients that bring a cookie the file holds (-auth), as a desktop's server does. For the tests
// that link Xlib; include after GoogleTest: Xlib defines None.

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

class XServerOfItsOwn {
public:
    explicit XServerOfItsOwn(const std::string& authority = "") : authority_(authority) { Start(); }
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
        // Xvfb picks a free display through its own lock files, so that servers started at once
        // each get their own.
        char displayfd[] = "-displayfd", screen[] = "-screen", zero[] = "0", size[] = "800x600x24",
             nolisten[] = "-nolisten", tcp[] = "tcp", noreset[] = "-noreset";
        std::string auth = "-auth";
        std::vector<char*> argv = {program, displayfd, fd.data(), screen, zero,
                                   size,    nolisten,  tcp,       noreset};
        if (!authority_.empty()) {
            argv.push_back(auth.data());
            argv.push_back(authority_.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        installed = posix_spawnp(&pid, program, &actions, nullptr, argv.data(), environ) == 0;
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

    // A guard: that the server answers before the test uses it, to a client that brings the
    // authority file's cookie where it has one.
    bool Answers() const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            if (Display* display = OpenWithTheAuthority()) {
                XCloseDisplay(display);
                return true;
            }
            usleep(50000);
        }
        return false;
    }

    // The display opened with XAUTHORITY naming the server's authority file, if it has one.
    Display* OpenWithTheAuthority() const {
        if (authority_.empty())
            return XOpenDisplay(name.c_str());
        const char* present = getenv("XAUTHORITY");
        const std::string before = present ? present : "";
        setenv("XAUTHORITY", authority_.c_str(), 1);
        Display* display = XOpenDisplay(name.c_str());
        if (present)
            setenv("XAUTHORITY", before.c_str(), 1);
        else
            unsetenv("XAUTHORITY");
        return display;
    }

    std::string authority_;
    pid_t pid = -1;
};
